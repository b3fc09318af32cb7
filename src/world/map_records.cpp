/*
 * Registers the map's plain records for reflection, field by field; block_module.h completes the
 * BlockModule type that the records' header only forward-declares for DataMaterial's reference.
 */
#include "world/map_records.h"

#include "world/block_module.h"

REFLECT_STRUCT(DataMaterialsConfig, FIELD(WeightRandom), FIELD(CodeName));
REFLECT_STRUCT(DataZoneConfig, FIELD(VollumFloor), FIELD(MaterialsPool));
REFLECT_STRUCT(MaterialsConfig, FIELD(CodeName), FIELD(Prefabs));
REFLECT_STRUCT(DataFlood, FIELD(MaterialsPool));
REFLECT_STRUCT(DataVault, FIELD(Source), FIELD(Size));
REFLECT_STRUCT(DataMaterial, FIELD(CodeName), FIELD(PosData), FIELD(PosWorld), FIELD(module));
