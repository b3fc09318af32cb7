#pragma once
// Fonts through SDL2_ttf: one file, opened once per pixel size it is used at.
#include <map>
#include <memory>
#include <string>

#include "platform/base/math.h"

typedef struct _TTF_Font TTF_Font;

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // "DejaVuSans" (Fonts/<name>.ttf or .otf under the resource folder), a resource path with
    // extension, or an absolute file path; cached. Null, with the reason in `error`, when missing.
    static std::shared_ptr<Font> Load(const std::string& nameOrPath, std::string* error = nullptr);
    // The bundled Fonts/DejaVuSans.ttf, else the system's DejaVu Sans; null, with an error logged
    // once, when neither is there.
    static std::shared_ptr<Font> Default();
    static void ClearCache();

    const std::string& path() const { return path_; }
    // The face at a size in pixels; null (and logged) when the file does not open.
    TTF_Font* At(int size) const;
    // Distance between the tops of two lines, and from the top of a line to its baseline.
    int LineHeight(int size) const;
    int Ascent(int size) const;
    // Size in pixels of one unwrapped line.
    Vector2 Measure(int size, const std::string& text) const;

private:
    explicit Font(std::string path) : path_(std::move(path)) {}
    std::string path_;
    mutable std::map<int, TTF_Font*> faces_;
};
