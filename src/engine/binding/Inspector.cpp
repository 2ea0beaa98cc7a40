/*
 * Writes a context recursively with one depth level less per step; at zero just "$type" remains,
 * which ends cycles.
 */
#include "engine/binding/Inspector.h"

namespace engine::binding {

Json InspectContext(const Context* ctx, int depth) {
    if (!ctx) return Json(nullptr);
    Json o = Json::object();
    o["$type"] = ctx->TypeName();
    if (depth <= 0) return o;
    for (const Member* m : ctx->Members()) o[m->Name()] = m->Inspect(depth - 1);
    return o;
}

}  // namespace engine::binding
