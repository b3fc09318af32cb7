#pragma once
// What the game asks of the app itself: quitting and opening a web address. The game reaches the
// platform only through here, so a phone build swaps this file's insides, not the game's.
#include <string>

namespace Application {
// Ends the run after the current frame, as closing the window (or the phone's home screen) does.
void Quit();
// True once Quit was asked since the last Reset (the run loop asks it every frame).
bool QuitRequested();
void Reset();
// Opens the address in the platform's browser or store; a headless run only notes it in the log.
void OpenURL(const std::string& url);
}  // namespace Application
