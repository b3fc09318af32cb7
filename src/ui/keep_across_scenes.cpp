/*
 * Makes the component known to reflection; Awake holds its behaviour.
 */
#include "ui/keep_across_scenes.h"

#include "platform/scene/reflect.h"

REFLECT(KeepAcrossScenes, Component)
