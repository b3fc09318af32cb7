#include "units/body_parts.h"

#include "pools/main_id.h"
#include "platform/physics/collider.h"

std::string BodyParts::BodyPartsID() const { return ExtensionMethods::MainID(gameObject()); }

void BodyParts::Awake() { polygonCollider.Reset(GetComponent<Collider>()); }

REFLECT(BodyParts, Component)
