/*
 * Makes the authored clothes packs known to reflection by field name.
 */
#include "units/clothes_manager.h"

REFLECT_STRUCT(ClothesPack, FIELD(codeName), FIELD(type), FIELD(localPos), FIELD(size))
REFLECT(ClothesManager, Component, FIELD(packs))
