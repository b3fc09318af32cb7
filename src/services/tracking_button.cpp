/*
 * Registers the button's name, title and click method for reflection.
 */
#include "services/tracking_button.h"

#include "platform/scene/reflect.h"

REFLECT(TrackingButton, Component, FIELD(NameButton), FIELD(TitleButton), METHOD(Click))
