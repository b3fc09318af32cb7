/*
 * Start records the renderer's local position, and each Update places it afresh from there, so the
 * slides do not add up.
 */
#include "world/tiling_material_3d.h"

#include <cmath>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"

void TilingMaterial3D::Start() {
    if (Mesh) home_ = Mesh->transform()->localPosition();
}

void TilingMaterial3D::Update() {
    if (!Mesh || !Mesh->sprite) return;
    offset_ += Direction * Time::deltaTime;
    Vector2 tile = Mesh->sprite->size();
    // Rounding down keeps the result from 0 up to one tile for negative offsets too: -0.5 with a
    // tile of 2 gives 1.5. A tile without size gives 0.
    auto phase = [](float o, float t) { return t > 0 ? o - t * std::floor(o / t) : 0.0f; };
    Mesh->transform()->SetLocalPosition(
        {home_.x - phase(offset_.x, tile.x), home_.y - phase(offset_.y, tile.y), home_.z});
}

REFLECT(TilingMaterial3D, Component, FIELD(Mesh), FIELD(Direction));
