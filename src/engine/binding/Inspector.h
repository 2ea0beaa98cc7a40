#pragma once
// Writes a context tree as JSON: each member in declaration order, nested
// contexts as objects, collections as arrays, commands as "<command>".
#include "engine/binding/Context.h"

namespace engine::binding {

Json InspectContext(const Context* ctx, int depth = 12);

}  // namespace engine::binding
