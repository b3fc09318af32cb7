#pragma once
// Pictures of text, cached: a label that shows the same words every frame renders them once.
// Entries are keyed by font, size, text, colour and wrap width; the least recently used go first
// once the cache holds TextCache::Capacity pictures.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/render/font.h"
#include "platform/render/texture.h"

struct TextTexture {
    std::shared_ptr<Texture> texture;  // null for empty text
    int width = 0, height = 0;         // pixels
};

namespace TextCache {
inline constexpr size_t Capacity = 512;
// `text` (UTF-8) in `font` at `size` pixels; wrapped at word breaks to wrapWidth pixels when above 0
// (line breaks in the text always break). Null when the font cannot be opened.
std::shared_ptr<TextTexture> Get(const Font& font, int size, const std::string& text, Color color, int wrapWidth = 0);
// Size in pixels the text takes, wrapped as Get would wrap it.
Vector2 Measure(const Font& font, int size, const std::string& text, int wrapWidth = 0);
size_t Count();
void Clear();
}  // namespace TextCache
