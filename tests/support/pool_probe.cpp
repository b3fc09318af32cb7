/*
 * Reflects PoolProbe as a Component, with tag as its listed field.
 */
#include "support/pool_probe.h"

REFLECT(PoolProbe, Component, FIELD(tag))
