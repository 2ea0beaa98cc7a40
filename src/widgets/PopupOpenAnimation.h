#pragma once
// A popup that grows out of the button that opened it and shrinks back into
// it: a bound true opens, false closes. Whatever plays is finished at once by
// the next value, and in any case Duration + 0.5 s after the value came, so
// the popup always ends open or closed even when something else stopped its
// tween. Closed, the panel is switched off, or with KeepActive parked off
// screen (it keeps running there). Closing a popup that is closed already
// puts it in its closed state at once.
#include "engine/Geometry.h"
#include "engine/Tween.h"
#include "engine/binding/ValueSetter.h"

namespace engine {
class GameObject;
}

namespace pryl {

class PopupOpenAnimation : public engine::binding::ValueSetter<bool> {
public:
    static constexpr float MIN_SCALE = 0.001f;
    static constexpr engine::Vector3 MinScale{MIN_SCALE, MIN_SCALE, 0};
    static constexpr engine::Vector3 ParkingPosition{10000, 10000, 0};

    engine::GameObject* ButtonPos = nullptr;
    engine::GameObject* PanelBG = nullptr;
    float Duration = 0.5f;
    bool KeepActive = false;

    bool Opening() const { return openPlaying; }
    bool Closing() const { return closePlaying; }

    void Start() override;
    void Update(float deltaTime) override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const bool& open) override;

private:
    // The middle of the screen in pixels, rounded down.
    static engine::Vector3 screenCentre();
    engine::Vector3 buttonPosition() const;
    bool closedAlready() const;
    void finishPlaying();
    void finishOpening();
    void finishClosing();

    engine::TweenHandle sequence;
    bool openPlaying = false;
    bool closePlaying = false;
    float forcedFinishIn = -1;
    bool firstStart = true;
};

}  // namespace pryl
