#pragma once
// A read-out for a developer's speed panel. The root builds it and does not
// tick it; a panel that holds it would. Nothing sets Speed, so both cycle
// times come out infinite, and its two commands do nothing.
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace qel::display {

class DebugSpeedContext : public pryl::UpdatedContext {
public:
    engine::binding::Property<double> Speed{this, "Speed", 0.0};
    engine::binding::Property<double> FrameTime{this, "FrameTime", 0.0};
    engine::binding::Property<double> FactoryCycleTime{this, "FactoryCycleTime", 0.0};
    engine::binding::Property<double> TransportCycleTime{this, "TransportCycleTime", 0.0};
    engine::binding::Command AddSpeed{this, "AddSpeed", [] {}};
    engine::binding::Command SubSpeed{this, "SubSpeed", [] {}};

    void Update(float elapsed) override {
        FactoryCycleTime = 1.0 / Speed.Get() * 5.0;
        TransportCycleTime = 1.0 / Speed.Get() * 20.0;
        FrameTime = static_cast<double>(elapsed);
    }
};

}  // namespace qel::display
