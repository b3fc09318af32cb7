#pragma once
// A destructible building piece. Here only what the battle registry calls; the piece's hit points,
// freezing and destruction arrive with the destructible materials.
#include "items/base_item_controller.h"

class DestroyCtyMaterial : public BaseItemController {
public:
    // The piece's destruction (for explosives, their explosion).
    virtual void OnItemDestroy() = 0;
};
