#pragma once
// The scene's sound sources are the engine's.
#include "engine/AudioSource.h"

namespace pryl {
using AudioSource = engine::AudioSource;
}  // namespace pryl
