#pragma once
// Screen points of world points for the battle camera as the battle scene places it, for scripts
// that touch the battle field through the menu's selection (strokes, taps in pixels).
#include <fmt/format.h>

#include <filesystem>
#include <string>

#include "support/dump_json.h"

struct View {
    int width, height;
    float camX, camY, size;
    std::string At(float x, float y) const {
        float ppu = float(height) / (2 * size);
        return fmt::format("{:.0f} {:.0f}", float(width) / 2 + (x - camX) * ppu, float(height) / 2 - (y - camY) * ppu);
    }
};

inline View BattleView(int w, int h) {
    Json scene = LoadJson(std::filesystem::path(SANDBOX_SOURCE_ASSETS) / "Scenes" / "DemoScene.json");
    Json cam = FindObject(scene, "Main Camera");
    return {w, h, cam["position"][0].get<float>(), cam["position"][1].get<float>(),
            cam["components"][0]["orthographicSize"].get<float>()};
}
