#pragma once
// Colours a label by a bound failure flag (FailColor when true, else
// OkColor), and flashes it when a second bound value, Flash, turns true: the
// fail look at once, then ok, fail, ok, fail at each fifth of FlashDuration,
// and at its end the colour the main value asks for again; the "Fail" sound
// plays. The fail look is the label made invisible (with FlashAlpha) or
// FailColor. A new main value stops a running flash at once.
#include "engine/Geometry.h"
#include "engine/Tween.h"
#include "engine/binding/Binding.h"
#include "engine/binding/BindingWatch.h"
#include "engine/binding/ValueSetter.h"

namespace engine {
class TextLabel;
}

namespace pryl {

class FailColorSetter : public engine::binding::ValueSetter<bool> {
public:
    FailColorSetter() = default;
    FailColorSetter(const FailColorSetter& o)
        : ValueSetter<bool>(o),
          Flash(o.Flash),
          OkColor(o.OkColor),
          FailColor(o.FailColor),
          FlashDuration(o.FlashDuration),
          FlashAlpha(o.FlashAlpha),
          Target(o.Target) {}

    engine::binding::Binding Flash;
    engine::Color OkColor{1, 1, 1, 1};
    engine::Color FailColor{1, 0, 0, 1};
    float FlashDuration = 0.3f;
    bool FlashAlpha = true;
    // The label; the one on this object when unset.
    engine::TextLabel* Target = nullptr;

    void Start() override;
    void OnDestroy() override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const bool& fail) override;

private:
    engine::TextLabel* label() const;
    void flash();
    void look(bool fail);

    engine::binding::BindingWatch flashWatch;
    engine::TweenHandle flashing;
};

}  // namespace pryl
