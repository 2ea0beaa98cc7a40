#pragma once
// A press that moved and lasted: where it began and ended (screen pixels) and
// how long it took.
#include "engine/Geometry.h"

namespace pryl {

struct SwipeData {
    engine::Vector2 StartPosition;
    engine::Vector2 EndPosition;
    float Duration = 0;
    int DurationMs = 0;  // Duration x 1000, truncated

    SwipeData() = default;
    SwipeData(engine::Vector2 start, engine::Vector2 end, float duration)
        : StartPosition(start), EndPosition(end), Duration(duration), DurationMs(static_cast<int>(duration * 1000)) {}
};

}  // namespace pryl
