#pragma once
// A fuel barrel: sets everything around it burning, then explodes like TNT.
#include "world/tnt_material.h"

class PetroMaterial : public TNTMaterial {
public:
    void Active(float Range) override;
};
