#pragma once
// The render target: a window with an accelerated renderer, or an offscreen software surface for
// headless runs and tests. Either can be read back and saved as a PNG screenshot.
//
//   Renderer::Init(RenderTargetDesc{.headless = true, .width = 1280, .height = 720});
//   RenderSystem::Install();          // draws every frame (render_system.h)
//   ...
//   Renderer::Get().SaveScreenshot("shot.png");
#include <cstdint>
#include <string>

#include "platform/base/image.h"
#include "platform/base/math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

struct RenderTargetDesc {
    bool headless = true;
    int width = 1280, height = 720;
    std::string title = "Sandbox";
    bool vsync = true;
    bool resizable = true;
};

class Renderer {
public:
    static Renderer& Get();
    // Opens the target, closing an earlier one first. False, with the reason logged, when SDL
    // refuses (no display for a window, a bad size).
    static bool Init(const RenderTargetDesc& desc);
    // Closes the target (before SDL_Quit: textures of a closed target are dropped, never freed twice).
    static void Shutdown();

    bool ready() const { return sdl_ != nullptr; }
    bool headless() const { return surface_ != nullptr; }
    // Drawing on the CPU (headless, or a window without a GPU): pictures go out as blits, which
    // place texels exactly, rather than as triangles.
    bool software() const { return software_; }
    // Size of the target in pixels; before Init, the default size of a target, so camera maths
    // works in logic tests that draw nothing.
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Renderer* sdl() const { return sdl_; }
    // The screen's own pixels while the CPU draws them and the screen is the target: drawing may
    // write there directly once the renderer's queue is flushed. Null otherwise.
    SDL_Surface* cpuScreen() const;
    SDL_Window* window() const { return window_; }
    // Bumped on every Init: textures made for an earlier target upload themselves again.
    uint64_t generation() const { return generation_; }

    void Clear(Color c);
    // Shows the frame in the window (nothing to do for a surface, which holds it already).
    void Present();
    // Picks up a window's new size (resizes, high-density screens).
    void RefreshSize();
    // The pixels of the target as it is now, rows top to bottom; empty when there is no target.
    Image ReadPixels() const;
    bool SaveScreenshot(const std::string& path) const;

private:
    Renderer() = default;
    void Close();
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    int width_ = RenderTargetDesc{}.width;
    int height_ = RenderTargetDesc{}.height;
    uint64_t generation_ = 0;
    bool ownsVideo_ = false;
    bool software_ = false;
};
