/*
 * Lists the fields of DataSpawn for the reflection system.
 */
#include "touch/data_spawn.h"

REFLECT_STRUCT(DataSpawn, FIELD(CodeName), FIELD(Type), FIELD(ControlType), FIELD(AdValid), FIELD(IdMod))
