/*
 * Creates a randomly named folder and makes it the root of Resources for the whole process, so an
 * instance must exist before a test loads anything. Tests then add files by relative path and fill
 * the gaps with empty collections. The template cache is cleared at both ends, so templates cached
 * from one folder do not carry over to the next.
 */
#pragma once
// A throw-away resource folder for tests that author content on the fly.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/assets/resources.h"
#include "platform/assets/template.h"

class TempAssets {
public:
    TempAssets() {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() / ("sandbox-assets-" + std::to_string(rd()));
        std::filesystem::create_directories(root_);
        Resources::SetRoot(root_);
        Template::ClearCache();
    }
    ~TempAssets() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(root_, ec);
        Template::ClearCache();
    }
    // Makes missing parent folders first, and replaces a file already at that path.
    void Write(const std::string& rel, const std::string& text) const {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    const std::filesystem::path& root() const { return root_; }
    // Empty resource collections, each unless the test wrote its own already.
    void WriteEmptyCollections() const {
        for (const char* c : {"GameObjectCollection", "VFXCollection", "ObjectProjectileCollection", "ItemObjectCollection"})
            if (!std::filesystem::exists(root_ / "Objects" / (std::string(c) + ".json")))
                Write(std::string("Objects/") + c + ".json", R"({"type": "GameObjectCollection", "gameObjects": []})");
        for (const char* c : {"SpritesCollection", "SpritesCollectionIcon", "SpritesCollectionClothes"})
            if (!std::filesystem::exists(root_ / "Sprites" / (std::string(c) + ".json")))
                Write(std::string("Sprites/") + c + ".json", R"({"type": "SpriteCollection", "sprites": []})");
    }

private:
    std::filesystem::path root_;
};
