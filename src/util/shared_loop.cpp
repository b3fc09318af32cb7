/*
 * One static table counts the holders of each sound name across all SharedLoop objects. The voice
 * starts when a count goes from 0 to 1 and stops when it comes back to 0.
 */
#include "util/shared_loop.h"

#include <unordered_map>

#include "platform/base/resets.h"
#include "util/audio_manager.h"

namespace {
std::unordered_map<std::string, int>& Counts() {
    static std::unordered_map<std::string, int> counts;
    return counts;
}
[[maybe_unused]] const bool kJoined = Resets::Join("shared loops", [] { Counts().clear(); });
}  // namespace

void SharedLoop::Start(const std::string& codeName) {
    // Without this, a second Start would overwrite codeName_, and the old name's count would never
    // come down.
    Stop();
    if (codeName.empty() || !AudioManager::Instance) return;
    codeName_ = codeName;
    on_ = true;
    if (Counts()[codeName_]++ == 0) AudioManager::Instance->PlayLoop(codeName_);
}

void SharedLoop::Stop() {
    if (!on_) return;
    on_ = false;
    auto it = Counts().find(codeName_);
    if (it != Counts().end() && --it->second > 0) return;
    if (it != Counts().end()) Counts().erase(it);
    if (AudioManager::Instance) AudioManager::Instance->Stop(codeName_);
}

int SharedLoop::Holders(const std::string& codeName) {
    auto it = Counts().find(codeName);
    return it == Counts().end() ? 0 : it->second;
}
