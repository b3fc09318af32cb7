#pragma once
// The pixel registry of a picture that can be cut: every pixel that was opaque when the copy was
// made, with its current colour. Held as a grid the size of the picture, not a hash map: a body
// part's picture has thousands of pixels, and a blast in a crowd makes hundreds of copies at once.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/render/texture.h"
#include "util/vector2_int.h"

class PixelRegistry {
public:
    // Empty, for a picture of the given size.
    void Reset(int width, int height) {
        width_ = width > 0 && height > 0 ? width : 0;
        height_ = width_ ? height : 0;
        colours_.assign(size_t(width_) * size_t(height_), Color32{});
        held_.assign(colours_.size(), 0);
        count_ = 0;
    }
    void clear() { Reset(0, 0); }
    // Registers a pixel of the picture (or sets its colour when it is registered already).
    void Add(Vector2Int p, Color32 c) {
        if (!Inside(p)) return;
        size_t i = Index(p);
        count_ += !held_[i];
        held_[i] = 1;
        colours_[i] = c;
    }
    // The registered pixel's colour; null when the pixel is not registered.
    Color32* Find(Vector2Int p) { return Inside(p) && held_[Index(p)] ? &colours_[Index(p)] : nullptr; }
    const Color32& at(Vector2Int p) const {
        if (!Inside(p) || !held_[Index(p)]) throw std::out_of_range("pixel not in the registry");
        return colours_[Index(p)];
    }
    size_t size() const { return count_; }
    // Every registered pixel with its colour, column by column (x, then y within it): the order
    // they were registered in.
    template <typename F> void ForEach(F visit) const {
        for (size_t i = 0; i < held_.size(); i++)
            if (held_[i]) visit(PixelOf(i), colours_[i]);
    }
    // The n-th registered pixel in that order (n below size()).
    Vector2Int Nth(size_t n) const {
        for (size_t i = 0; i < held_.size(); i++)
            if (held_[i] && n-- == 0) return PixelOf(i);
        throw std::out_of_range("fewer pixels in the registry");
    }

private:
    bool Inside(Vector2Int p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }
    // Column by column, so the walks above read it in order.
    size_t Index(Vector2Int p) const { return size_t(p.x) * size_t(height_) + size_t(p.y); }
    Vector2Int PixelOf(size_t i) const { return {int(i / size_t(height_)), int(i % size_t(height_))}; }
    int width_ = 0, height_ = 0;
    std::vector<Color32> colours_;
    std::vector<uint8_t> held_;
    size_t count_ = 0;
};
