#pragma once
// The binding holder of a scene object is the binding layer's.
#include "engine/binding/ContextHolder.h"

namespace pryl {
using ContextHolder = engine::binding::ContextHolder;
}  // namespace pryl
