#pragma once
// An explosive piece; the registry detonates the registered ones one after another.
#include "world/destroy_cty_material.h"

class TNTMaterial : public DestroyCtyMaterial {};
