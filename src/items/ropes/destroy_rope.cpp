/*
 * Registers the event and its trigger method for reflection.
 */
#include "items/ropes/destroy_rope.h"

#include "platform/scene/reflect.h"

REFLECT(DestroyRope, Component, FIELD(OnDesTroy), METHOD(OnCheck))
