/*
 * Registers three empty components with reflection, without fields or methods.
 */
#include "ui/widget_shells.h"

REFLECT(GifsMenu, Component)
REFLECT(SafeAreaDetection, Component)
REFLECT(SafeAreaPanel, Component)
