/*
 * Reads a cell once, when content is compiled, and returns a setter holding the finished value, so
 * setting a field is only a copy. The size checks refuse extra elements or keys.
 */
#include "util/vector2_int.h"

namespace reflect {
Setter<Vector2Int> Codec<Vector2Int>::Compile(const Json& j, CompileContext& cx) {
    auto whole = [&](const Json& v) {
        if (!v.is_number_integer()) cx.Fail("expected a cell: [x, y] of whole numbers");
        return v.get<int>();
    };
    Vector2Int out;
    if (j.is_array() && j.size() == 2) out = {whole(j[0]), whole(j[1])};
    else if (j.is_object() && j.contains("x") && j.contains("y") && j.size() == 2) out = {whole(j["x"]), whole(j["y"])};
    else cx.Fail("expected a cell: [x, y] of whole numbers");
    return [out](Vector2Int& dst, InstanceContext&) { dst = out; };
}
}  // namespace reflect
