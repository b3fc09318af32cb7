#pragma once
// A house standing on the map: its pieces stay frozen in place until one of them is destroyed,
// then the whole house comes alive and falls apart under its own weight.
#include <vector>

#include "platform/scene/object.h"

class DestroyCtyMaterial;

class HomeController : public Component {
public:
    std::vector<Ref<DestroyCtyMaterial>> materials;

    // Wakes every piece: dynamic, joints on.
    void OnBlockTakeDmg();

protected:
    void Awake() override;
};
