#pragma once
// Pictures scaled once to the size they are drawn at, for the software renderer. Each scaled blit
// there makes a scratch copy of the picture at its drawn size, stretches into it and frees it again,
// every frame: the sky, the hills, a row of clouds and every mirrored or turned sprite. A copy kept
// from one frame to the next is drawn 1:1, which is the same blit without the stretch.
#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Texture;
struct SDL_Rect;
class Texture;

namespace Prescaled {
struct Kept {
    SDL_Texture* picture = nullptr;
    // The same pixels (0xAARRGGBB, rows top to bottom) for a see-through picture, which the CPU
    // can blend itself; null for an opaque one.
    const uint32_t* pixels = nullptr;
};
// The picture's part `src` stretched to width x height, made on its second use in two frames
// (a size seen once, as in a zoom, is never kept); no picture when the blit should stretch as usual.
Kept Find(Texture& texture, SDL_Texture* native, const SDL_Rect& src, int width, int height);
// Called once per frame: copies unused for a while go, and all go with a closed target.
void NextFrame();
// Bytes held now, so tests can see copies kept and let go.
size_t BytesHeld();
}  // namespace Prescaled
