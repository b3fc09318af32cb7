// Draws every icon under Sprites/Icons/ and writes them in the saved-picture form as the default
// pictures table Config/TextureDefault.json, keyed by file name ("IconSoldier").
//
//   tool_encode_icons [assets folder]   (default: the assets/ found from here)
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/base/dict.h"
#include "platform/storage/record_json.h"
#include "core/texture_save.h"
#include "platform/assets/resources.h"
#include "platform/render/sprite.h"

// Loads each SVG icon, encodes its image as a TextureSave and gathers the results in one table,
// which is written as JSON at the end. Since writing waits until the loop is done, an icon that
// fails to load or encode ends the run with code 1 and leaves the earlier JSON as it was. A
// missing assets folder gives code 2.
int main(int argc, char** argv) {
    if (argc > 1) Resources::SetRoot(argv[1]);
    else if (!Resources::Locate(argv[0], "assets")) {
        std::fprintf(stderr, "no assets folder found; name it on the command line\n");
        return 2;
    }
    Dict<TextureSave> table;
    for (const std::string& path : Resources::List("Sprites/Icons", {".svg"})) {
        std::string error;
        SpritePtr sprite = Sprites::LoadFile(path, &error);
        if (!sprite || !sprite->texture) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        // The stem drops folder and extension, so two icons with the same stem would share a key
        // and the later would replace the earlier.
        std::string key = std::filesystem::path(path).stem().string();
        TextureSave picture = TextureSave::FromImage(sprite->texture->image());
        if (!picture.HasPicture()) {
            std::fprintf(stderr, "%s: the picture does not encode\n", path.c_str());
            return 1;
        }
        picture.CodeName = key;
        table[key] = std::move(picture);
        std::printf("%s: %dx%d\n", key.c_str(), sprite->texture->width(), sprite->texture->height());
    }
    auto out = Resources::Root() / "Config" / "TextureDefault.json";
    std::filesystem::create_directories(out.parent_path());
    // The temporary stream closes at the end of this statement, flushing the file before the
    // summary prints.
    std::ofstream(out, std::ios::binary) << record_json::Write(table) << '\n';
    std::printf("wrote %zu pictures to %s\n", table.size(), out.string().c_str());
    return 0;
}
