/*
 * Owns the SDL window or surface, the renderer on it and their lifetime. Init always closes the
 * earlier target first, then opens a surface or a window and falls back to software rendering when
 * no accelerated renderer can be made. Close releases whatever exists and moves the generation on,
 * which is how textures learn that their target has gone. The remaining methods work on the
 * current target and do nothing, or return an empty result, without one.
 */
#include "platform/render/renderer.h"

#include <filesystem>

#include <SDL.h>

#include "platform/base/log.h"

Renderer& Renderer::Get() {
    // Never destroyed: textures held by static caches ask it about their target at exit.
    static Renderer* r = new Renderer();
    return *r;
}

bool Renderer::Init(const RenderTargetDesc& desc) {
    Renderer& r = Get();
    // Comes before the size check, so even a refused size leaves the earlier target closed.
    r.Close();
    if (desc.width <= 0 || desc.height <= 0) {
        Log::Errorf("render target of {}x{} pixels is not possible", desc.width, desc.height);
        return false;
    }
    if (desc.headless) {
        // A software renderer over a plain surface needs no video driver at all.
        r.surface_ = SDL_CreateRGBSurfaceWithFormat(0, desc.width, desc.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (r.surface_) r.sdl_ = SDL_CreateSoftwareRenderer(r.surface_);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Errorf("no video for a window: {}", SDL_GetError());
            return false;
        }
        // Set only once the video subsystem has started, so Close quits it exactly when this Init
        // started it.
        r.ownsVideo_ = true;
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (desc.resizable ? SDL_WINDOW_RESIZABLE : 0);
        r.window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width,
                                     desc.height, flags);
        if (r.window_) {
            Uint32 rflags = SDL_RENDERER_ACCELERATED | (desc.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            r.sdl_ = SDL_CreateRenderer(r.window_, -1, rflags);
            // Displays without a GPU still get a picture.
            if (!r.sdl_) r.sdl_ = SDL_CreateRenderer(r.window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!r.sdl_) {
        // The error is logged before Close, whose own SDL calls could replace the message. Close
        // then frees a window or surface that was made without a renderer.
        Log::Errorf("cannot open the render target: {}", SDL_GetError());
        r.Close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(r.sdl_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // Asked of SDL rather than taken from desc, because a window may have fallen back to the
    // software renderer.
    r.software_ = SDL_GetRendererInfo(r.sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    r.width_ = desc.width;
    r.height_ = desc.height;
    // Replaces the requested size by the real output size: a 1280x720 window on a display with
    // twice the density may give 2560x1440 pixels.
    r.RefreshSize();
    return true;
}

void Renderer::Shutdown() { Get().Close(); }

SDL_Surface* Renderer::cpuScreen() const {
    if (!software_ || !sdl_ || SDL_GetRenderTarget(sdl_)) return nullptr;
    // The software renderer of a window draws into the window's surface.
    SDL_Surface* s = surface_ ? surface_ : SDL_GetWindowSurface(window_);
    if (!s || SDL_MUSTLOCK(s)) return nullptr;
    // Both formats hold 32 bits per pixel with red, green and blue in the same places, so code
    // writing 0xAARRGGBB values fits either.
    return s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888 ? s : nullptr;
}

void Renderer::Close() {
    // The renderer goes first, as it draws into the surface or window freed after it. Clearing the
    // pointers lets Close run again with nothing left to free.
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdl_ = nullptr;
    surface_ = nullptr;
    window_ = nullptr;
    ownsVideo_ = false;
    software_ = false;
    // Textures of the closed target are gone with it; the next target is a new generation.
    generation_++;
}

void Renderer::RefreshSize() {
    if (!sdl_) return;
    int w = 0, h = 0;
    // A failed query or an empty size keeps the last good one, so the size never becomes zero.
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

void Renderer::Clear(Color c) {
    if (!sdl_) return;
    SDL_SetRenderDrawColor(sdl_, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_RenderClear(sdl_);
}

void Renderer::Present() {
    if (!sdl_) return;
    if (window_) SDL_RenderPresent(sdl_);
    else SDL_RenderFlush(sdl_);
}

Image Renderer::ReadPixels() const {
    Image img;
    if (!sdl_) return img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(size_t(width_) * size_t(height_) * 4);
    // RGBA32 means the bytes lie as R, G, B, A on any machine. A row takes width * 4 bytes, 5120
    // for 1280 pixels, with no padding.
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), width_ * 4) != 0) {
        Log::Errorf("cannot read the render target: {}", SDL_GetError());
        return {};
    }
    return img;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
    Image img = ReadPixels();
    if (img.rgba.empty()) return false;
    if (!SavePng(img, path)) {
        std::error_code ec;
        auto folder = std::filesystem::path(path).parent_path();
        // Looked up only after a failed save, to explain it in the log. A bare file name has an
        // empty parent and is not reported as a missing folder; the error code keeps the lookup
        // from throwing.
        bool noFolder = !folder.empty() && !std::filesystem::is_directory(folder, ec);
        Log::Errorf("cannot save the screenshot {}{}", path, noFolder ? " (there is no folder " + folder.string() + ")" : "");
        return false;
    }
    return true;
}
