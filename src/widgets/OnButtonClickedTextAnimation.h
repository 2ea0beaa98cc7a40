#pragma once
// Floats a bound text up from a button when it is tapped: a text from the
// pool, put at the pointer a little above it, moved up over Duration (slow
// start, fast end) and given back to the pool. An empty text, or a pool with
// none free, floats nothing. Distances are canvas units turned into screen
// pixels by the canvas scaler's factor and the root's vertical scale.
#include <string>

#include "engine/Geometry.h"
#include "engine/Signal.h"
#include "engine/binding/ValueSetter.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace pryl {

class TextPool;

class OnButtonClickedTextAnimation : public engine::binding::ValueSetter<std::string> {
public:
    static constexpr engine::Vector3 START_OFFSET{0, 50, 0};
    static constexpr float yMove = 70;

    OnButtonClickedTextAnimation() = default;
    OnButtonClickedTextAnimation(const OnButtonClickedTextAnimation& o)
        : ValueSetter(o), Button(o.Button), Pool(o.Pool), Duration(o.Duration) {}

    engine::Button* Button = nullptr;
    TextPool* Pool = nullptr;
    float Duration = 0.5f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClick();

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const std::string& text) override { textToShow = text; }

private:
    void listen();

    std::string textToShow;
    engine::GameObject* root = nullptr;
    engine::Connection click;
};

}  // namespace pryl
