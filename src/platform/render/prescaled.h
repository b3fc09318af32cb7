#pragma once
// Pictures scaled once to the size they are drawn at, for the software renderer. Each scaled blit
// there makes a scratch copy of the picture at its drawn size, stretches into it and frees it again,
// every frame: the sky, the hills, a row of clouds and every mirrored or turned sprite; a turned
// one is copied and turned again on top. A copy kept from one frame to the next is drawn 1:1,
// which is the same blit without the stretch (and small turned ones without the turn).
#include <cstddef>
#include <cstdint>

struct SDL_Texture;
struct SDL_Rect;
class Texture;

namespace Prescaled {
struct Kept {
    SDL_Texture* picture = nullptr;
    // The same pixels (0xAARRGGBB, rows top to bottom) for a see-through or turned picture, which
    // the CPU can blend itself; null for an opaque upright one.
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    // Turned and mirrored already: drawn upright, centred where the picture goes.
    bool turned = false;
};
// The picture's part `src` stretched to width x height; no picture when the blit should stretch as
// usual. A large one is made on its second use in two frames (a size seen once, as in a zoom, is
// never kept), a small one (up to 128 x 128) at once. One up to 64 x 64 turned (clockwise degrees
// on the screen) is kept turned and mirrored to the nearest of enough steps that no corner is more
// than half a pixel off; a larger turned one is not kept.
Kept Find(Texture& texture, SDL_Texture* native, const SDL_Rect& src, int width, int height, double degrees = 0,
          int flip = 0);
// The turn a picture drawn at width x height is kept at, so that it is drawn so even while no copy
// can be made (drawing into a picture): the nearest step for a small one, as asked for a large one.
double KeptTurn(const Texture& texture, int width, int height, double degrees);
// Called once per frame: copies unused for a while go, and all go with a closed target.
void NextFrame();
// Bytes held now, so tests can see copies kept and let go.
size_t BytesHeld();
// Copies made since the start, so tests can see a full cache stop making them anew.
uint64_t CopiesMade();
}  // namespace Prescaled
