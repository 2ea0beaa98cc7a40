#pragma once
// One rung of a world's speed-boost ladder in the popup "GlobalSpeedBoost":
// the step's factor and duration, and where it stands against the step
// bought last (that one is active, the ones above are still to come, the
// ones below are passed). Its owner sets the state; the duration text
// follows the language.
#include <string>

#include "engine/Signal.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"

namespace qel::display {

// Complete wherever the rung is used: GlobalSpeedBoostContext.h includes this header.
class GlobalSpeedBoostContext;

class GlobalSpeedBoostArrowContext : public engine::binding::Context {
public:
    GlobalSpeedBoostArrowContext(GlobalSpeedBoostContext* globalSpeedBoost, std::string boostFactor, float boostTime);

    // The owning ladder, which owns this rung (not owned here).
    engine::binding::Property<GlobalSpeedBoostContext*> GlobalSpeedBoost{this, "GlobalSpeedBoost", nullptr};
    engine::binding::Property<std::string> BoostFactor{this, "BoostFactor"};
    engine::binding::Property<std::string> BoostTime{this, "BoostTime"};
    engine::binding::Property<bool> BoostActive{this, "BoostActive", false};
    engine::binding::Property<bool> BoostUpperActive{this, "BoostUpperActive", false};
    engine::binding::Property<bool> BoostUnderActive{this, "BoostUnderActive", false};
    engine::binding::Property<bool> IsStart{this, "IsStart", false};
    engine::binding::Property<bool> IsEnd{this, "IsEnd", false};
    engine::binding::Property<bool> IsMid{this, "IsMid", false};

    void SetBoostTimeText();

private:
    float boostTime;
    engine::Connection languageConnection;
};

}  // namespace qel::display
