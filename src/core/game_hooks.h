#pragma once
// What the game shell asks of the interface and the ads, which are built on top of it: the
// interface manager and the ad manager fill these in when they start; unset ones do nothing.
#include <functional>
#include <string>

#include "core/game_enums.h"
#include "core/texture_save.h"
#include "util/hook_table.h"

struct GameHooks : HookTable<GameHooks> {
    // The interface's flag that a newer version of the app is available.
    std::function<void(bool)> setUpdateAvailable;
    // Opens the popup that offers the update.
    std::function<void()> openUpdatePopup;
    // Decodes a picture into the interface's texture cache under the key, unless already there.
    std::function<void(const std::string& key, const TextureSave& picture)> prepareTexture;
    // A timed package changed state: the package popups refresh.
    std::function<void(const std::string& codeName, BundlState state)> updateTimePackage;
    // A popup over the battle is open that keeps touches off the battle (touch control asks).
    std::function<bool()> battleTouchesBlocked;
    // No app-open ad may interrupt the update that is starting.
    std::function<void()> blockOpenAds;
};
