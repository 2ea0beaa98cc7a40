#pragma once
// A floating text that rises from its pool's place and fades: a pool copy
// shows a screen model, climbs 150 units in 2 s while fading from 0.5 s on,
// and then goes back to the pool, switched off.
#include <memory>

namespace engine::binding {
class Context;
}

namespace pryl {

class TextPool;

class RisingText {
public:
    // Nothing without a model or without a free copy.
    static void Play(TextPool* pool, const std::shared_ptr<engine::binding::Context>& model);
};

}  // namespace pryl
