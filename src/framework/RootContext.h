#pragma once
// The root screen model of the running game: the application object ticks it
// every running frame and tells it when the application is suspended (paused
// or without focus) and when it comes back. A pause followed by a focus loss
// is one suspension.
#include "framework/UpdatedContext.h"

namespace pryl {

class RootContext : public UpdatedContext {
public:
    virtual void OnSuspend(bool /*suspend*/) {}
};

}  // namespace pryl
