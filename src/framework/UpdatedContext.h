#pragma once
// Base of the screen models that their owner ticks once per frame (or with 0
// to refresh). A screen model that builds itself over several frames answers
// false for Initialized until it is ready.
#include "engine/binding/Context.h"

namespace pryl {

class UpdatedContext : public engine::binding::Context {
public:
    virtual void Update(float elapsed) = 0;
    virtual bool Initialized() const { return true; }
};

}  // namespace pryl
