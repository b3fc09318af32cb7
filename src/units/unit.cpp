#include "units/unit.h"

#include <charconv>

#include "platform/base/datetime.h"
#include "platform/base/guid.h"
#include "platform/physics/rigid_body.h"
#include "units/activity_unit.h"
#include "units/body_parts.h"

Vector2 Unit::PosMain() const {
    if (rgMainMovement) return rgMainMovement->position();
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

BodyParts* Unit::GetBodyParts(const std::string& ID) const {
    // Ids are decimal instance ids: compare numbers, and only for text that is such an id.
    int n = 0;
    auto [end, ec] = std::from_chars(ID.data(), ID.data() + ID.size(), n);
    if (ec != std::errc() || end != ID.data() + ID.size() || std::to_string(n) != ID) return nullptr;
    for (const Ref<BodyParts>& bp : bodyParts)
        if (bp && bp->gameObject()->GetInstanceID() == n) return bp.Get();
    return nullptr;
}

void Unit::OnCreated() { id = NewGuid() + DateTime::UtcNow().ToString(); }

REFLECT(Unit, BaseItemController, FIELD(rgMainMovement), FIELD(teamID), FIELD(codeName), FIELD(activityUnit))
