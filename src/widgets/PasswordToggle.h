#pragma once
// Shows or masks a password field by the toggle on its object: on masks it,
// off shows it plainly; onObject is active while the toggle is on, offObject
// while it is off (both optional). It starts on, masked.
#include "engine/Component.h"
#include "engine/Signal.h"

namespace engine {
class GameObject;
class InputField;
class Toggle;
}  // namespace engine

namespace pryl {

class PasswordToggle : public engine::Component {
public:
    PasswordToggle() = default;
    // A copy has the settings, not the listening.
    PasswordToggle(const PasswordToggle& o)
        : engine::Component(o), inputField(o.inputField), onObject(o.onObject), offObject(o.offObject) {}

    engine::InputField* inputField = nullptr;
    engine::GameObject* onObject = nullptr;
    engine::GameObject* offObject = nullptr;

    void Start() override;
    void OnDestroy() override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

private:
    void apply(bool masked);
    void showObjects(bool on);

    engine::Toggle* toggle = nullptr;
    engine::Connection listening;
};

}  // namespace pryl
