/*
 * Turns a font name or path into a shared Font and measures text with it. Load tries the cache
 * first, then starts SDL_ttf, then looks for the file; Default builds on it with two fixed
 * choices. A Font holds just a path until At opens a face for a pixel size, and the measuring
 * methods all go through At, so each needs an answer for a face that did not open.
 */
#include "platform/render/font.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "platform/assets/resources.h"
#include "platform/base/log.h"
#include "platform/base/resets.h"

namespace {
constexpr const char* BundledFont = "DejaVuSans";
constexpr const char* SystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::map<std::string, std::shared_ptr<Font>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>> c;
    return c;
}

bool EnsureTtf(std::string* error) {
    // SDL_ttf counts its TTF_Init calls, so a running library is not started again.
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    if (error) *error = std::string("cannot start font rendering: ") + TTF_GetError();
    return false;
}

// An absolute path for the name: a file outside the resource folder only when given as absolute.
std::string FindFontFile(const std::string& nameOrPath) {
    std::filesystem::path p(nameOrPath);
    if (p.is_absolute()) return std::filesystem::exists(p) ? p.string() : "";
    std::string rel = Resources::FindByName("Fonts", nameOrPath, {".ttf", ".otf"});
    // The Fonts folder is searched first and wins over a resource path spelled the same.
    if (rel.empty() && Resources::Exists(nameOrPath)) rel = nameOrPath;
    return rel.empty() ? "" : Resources::Resolve(rel).string();
}
}  // namespace

Font::~Font() {
    // Faces close only while the font library is still up (a static cache outlives nothing else).
    if (TTF_WasInit())
        for (auto& [size, face] : faces_)
            if (face) TTF_CloseFont(face);
}

std::shared_ptr<Font> Font::Load(const std::string& nameOrPath, std::string* error) {
    auto& cache = Cache();
    // The key is the string as given, so one file asked for by name and by path makes two Fonts.
    // Failures are not cached: a missing font is looked for again on the next call.
    if (auto it = cache.find(nameOrPath); it != cache.end()) return it->second;
    if (!EnsureTtf(error)) return nullptr;
    std::string file;
    try {
        file = FindFontFile(nameOrPath);
    } catch (const PathError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    if (file.empty()) {
        if (error) *error = "no font " + nameOrPath + " (looked under Fonts/ in the resource folder)";
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font(file));
    cache[nameOrPath] = f;
    return f;
}

std::shared_ptr<Font> Font::Default() {
    // The second Load overwrites the first reason, so the log carries the system font's.
    std::string why;
    if (auto f = Load(BundledFont, &why)) return f;
    if (auto f = Load(SystemFont, &why)) return f;
    static bool told = false;
    if (!told) {
        Log::Errorf("no font to draw text with: neither Fonts/{}.ttf in the resource folder nor {} ({})",
                    BundledFont, SystemFont, why);
        told = true;
    }
    return nullptr;
}

// Drops the cache's references only; a Font held elsewhere lives on with its open faces.
void Font::ClearCache() { Cache().clear(); }

TTF_Font* Font::At(int size) const {
    size = std::max(size, 1);
    auto it = faces_.find(size);
    if (it != faces_.end()) return it->second;
    TTF_Font* face = TTF_OpenFont(path_.c_str(), size);
    if (!face) Log::Errorf("cannot open the font {} at {} px: {}", path_, size, TTF_GetError());
    // A failed open is stored as null too, so it is tried and logged once per size.
    faces_[size] = face;
    return face;
}

int Font::LineHeight(int size) const {
    TTF_Font* f = At(size);
    return f ? TTF_FontLineSkip(f) : size;
}

int Font::Ascent(int size) const {
    TTF_Font* f = At(size);
    return f ? TTF_FontAscent(f) : size;
}

Vector2 Font::Measure(int size, const std::string& text) const {
    TTF_Font* f = At(size);
    int w = 0, h = 0;
    if (!f) return {};
    if (text.empty()) return {0, float(TTF_FontHeight(f))};
    TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return {float(w), float(h)};
}

namespace {
[[maybe_unused]] const bool kResetJoined = Resets::Join("font cache", [] { Font::ClearCache(); });
}  // namespace
