/*
 * Registers the component's fields for reflection; the physics headers complete the body and
 * collider types that its references only forward-declare.
 */
#include "world/material_controller.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"

REFLECT(MaterialController, Component, FIELD(MaxHP), FIELD(currentHp), FIELD(isDeath), FIELD(ParameterPhysic),
        FIELD(ParameterPhysicGround), FIELD(rgBody), FIELD(col), FIELD(virual), FIELD(chucks), FIELD(material),
        FIELD(DefaultLayer), FIELD(GroundLayer));
