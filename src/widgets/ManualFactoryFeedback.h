#pragma once
// The "-0.5s" that jumps out of a manual factory at each tap (the bound flag
// turning true): a pool copy grows at this object's place, hops aside and up,
// rises on, fades to black and goes back to the pool at 1.7 s. The number is
// written in the display culture ("-0,5s" in German).
#include "engine/binding/ValueSetter.h"
#include "widgets/FeedbackRandom.h"

namespace pryl {

class TextPool;

class ManualFactoryFeedback : public engine::binding::ValueSetter<bool> {
public:
    TextPool* Pool = nullptr;
    FeedbackRandom Random;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const bool& trigger) override;
};

}  // namespace pryl
