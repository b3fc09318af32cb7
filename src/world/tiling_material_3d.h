#pragma once
// Scrolls a tiled picture (clouds drifting over the sky): the picture's offset grows by Direction
// every second, and the tiled renderer is slid back by that offset modulo one tile, so a renderer
// one tile wider than what the camera sees shows an endless band.
#include "platform/scene/object.h"

class SpriteRenderer;

class TilingMaterial3D : public Component {
public:
    Ref<SpriteRenderer> Mesh;  // drawn in tiled mode
    Vector2 Direction;         // offset change per second, in world units

    // How far the picture has scrolled so far.
    Vector2 offset() const { return offset_; }

protected:
    void Start() override;
    void Update() override;

private:
    Vector2 offset_;
    Vector3 home_;
};
