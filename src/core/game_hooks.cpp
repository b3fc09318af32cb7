#include "core/game_hooks.h"

GameHooks& GameHooks::Get() {
    static GameHooks hooks;
    return hooks;
}

void GameHooks::Reset() { Get() = GameHooks{}; }
