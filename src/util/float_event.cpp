/*
 * Registers DataFloatEvent with reflection, exposing its data field by name.
 */
#include "util/float_event.h"

REFLECT_STRUCT(DataFloatEvent, FIELD(data))
