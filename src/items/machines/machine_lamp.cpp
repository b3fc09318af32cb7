/*
 * Switches two optional scene objects in opposition, so the lit and dark ones swap together.
 */
#include "items/machines/machine_lamp.h"

#include "platform/scene/reflect.h"

void CathodeLight::Show(bool on) {
    if (Active) Active->SetActive(on);
    if (UnActive) UnActive->SetActive(!on);
}

REFLECT(CathodeLight, Component, FIELD(Active), FIELD(UnActive), METHOD(StartActive), METHOD(EndActive))
