#pragma once
// Pictures in the saved record and the configuration tables: PNG bytes written as XML text
// (<root> with one <item> per byte value), made one line and cut into pieces of 200000 characters.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/image.h"
#include "platform/base/math.h"
#include "platform/base/shared_text.h"

struct Vector2Json {
    float X = 0, Y = 0;
    Vector2Json() = default;
    Vector2Json(float x, float y) : X(x), Y(y) {}
    explicit Vector2Json(Vector2 v) : X(v.x), Y(v.y) {}
    Vector2 ToVector2() const { return {X, Y}; }
    bool operator==(const Vector2Json&) const = default;
    template <typename V> void Visit(V& v) {
        v("X", X);
        v("Y", Y);
    }
};

struct TextureSave {
    // Consecutive pieces of one text: the picture's encoded bytes, shared by copies.
    std::vector<SharedText> InformationInBytes;
    int numberOfElements = 0;
    // Width (X) and height (Y) in pixels.
    Vector2Json SizeTexture;
    // Names the default pictures of the configuration; absent in the player's pictures.
    std::optional<std::string> CodeName;

    static constexpr size_t PieceLength = 200000;

    // The picture as PNG, encoded; an empty picture gives a record without pieces.
    static TextureSave FromImage(const Image& image);
    // Already encoded image bytes (PNG) of a picture of the given size.
    static TextureSave FromBytes(const std::vector<uint8_t>& bytes, int width, int height);

    bool HasPicture() const { return numberOfElements > 0 && !InformationInBytes.empty(); }
    // The image bytes held by the pieces; none without pieces or when the text is not the
    // picture form (a warning says why).
    std::optional<std::vector<uint8_t>> Bytes() const;
    // The picture; none when there are no pieces, the bytes are not an image or it declares more
    // than `maxPixels` pixels (a warning says why).
    std::optional<Image> Decode(int64_t maxPixels = 4096 * 4096) const;

    bool operator==(const TextureSave&) const = default;
    template <typename V> void Visit(V& v) {
        v("InformationInBytes", InformationInBytes);
        v("numberOfElements", numberOfElements);
        v("SizeTexture", SizeTexture);
        v("CodeName", CodeName);
    }
};

// The one-line XML text of the bytes: every run of white space of the document's text is one space.
std::string PictureText(const std::vector<uint8_t>& bytes);
// Cuts the text before character 200000, then before 400000 of the text as already cut, and so on:
// once below 400000 characters, otherwise length / 200000 times.
std::vector<std::string> SplitPictureText(const std::string& text);
// The bytes of a picture text; none when it is not XML or an item is not a number.
std::optional<std::vector<uint8_t>> PictureBytes(const std::string& text, std::string* error = nullptr);
