#pragma once
// What the game shell asks of the interface and the ads, which are built on top of it: the
// interface manager and the ad manager fill these in when they start; unset ones do nothing.
#include <functional>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "core/texture_save.h"
#include "util/hook_table.h"

// Something the player must read: a recovered record, a restored backup, saves that fail, a
// configuration table that keeps the game from starting. A fatal notice stays on screen and the
// game goes no further.
struct Notice {
    std::string text;
    bool fatal = false;
};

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

    // Shows a notice; set by the interface, which then shows the ones told before it was there.
    std::function<void(const Notice&)> showNotice;

    // Shows the notice through showNotice, or keeps it until the interface takes it.
    static void Tell(Notice notice);
    // The notices told while no interface was there, oldest first; they are forgotten here.
    static std::vector<Notice> TakePending();
    // Forgets every hook and every pending notice (tests start from here).
    static void Reset();
};
