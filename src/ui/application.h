#pragma once
// What the interface asks of the app itself: quitting and opening a web address.
#include <string>

namespace Application {
// Ends the run after the current frame, as closing the window does.
void Quit();
// True once Quit was asked in this process (tests start from Reset).
bool QuitRequested();
void Reset();
// Opens the address in the platform's browser; a headless run only notes it in the log.
void OpenURL(const std::string& url);
}  // namespace Application
