#pragma once
// A segment of a unit. Here only what the battle registry reads: the part's identity and its main
// collider; hit points, damage and breaking off arrive with the body parts.
#include <string>

#include "platform/scene/object.h"

class Collider;

class BodyParts : public Component {
public:
    Ref<Collider> polygonCollider;  // the part's main collider: its first one

    // The decimal instance id of the part's scene object.
    std::string BodyPartsID() const;

protected:
    void Awake() override;
};
