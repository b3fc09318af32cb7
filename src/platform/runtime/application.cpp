/*
 * Keeps one quit flag, raised by the game and polled by the run loop, and hands addresses to SDL.
 */
#include "platform/runtime/application.h"

#include <SDL.h>

#include "platform/base/log.h"
#include "platform/base/resets.h"
#include "platform/render/renderer.h"

namespace {
bool quitRequested = false;
}

void Application::Quit() {
    quitRequested = true;
    Log::Info("the player quit the game");
}

bool Application::QuitRequested() { return quitRequested; }
void Application::Reset() { quitRequested = false; }

void Application::OpenURL(const std::string& url) {
    if (!Renderer::Get().ready() || Renderer::Get().headless()) {
        Log::Info("open " + url + " (not opened in a headless run)");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("cannot open " + url + ": " + SDL_GetError());
}

namespace {
// Joins during static initialization, so a common reset clears the flag too; the constant exists
// only for that side effect.
[[maybe_unused]] const bool kResetJoined = Resets::Join("quit request", [] { Application::Reset(); });
}  // namespace
