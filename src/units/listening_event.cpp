/*
 * Announces itself to the battle registry through a hook whenever it is enabled.
 */
#include "units/listening_event.h"

#include "platform/scene/reflect.h"
#include "units/unit_hooks.h"

void ListeningEvent::OnEnable() {
    CallHook(UnitHooks::Get().RegisterListeningEvent, this);
}

REFLECT(ListeningEvent, Component, FIELD(DestroyAction), FIELD(OnBreakJoint))
