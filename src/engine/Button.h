#pragma once
// A button. The host and tests play the pointer: Press and Release (over the
// button or not), or Click for a press and release over it. A primary click
// of an interactable button raises OnClick; every click raises PointerClicked
// with the pointer button that clicked.
#include "engine/Component.h"
#include "engine/Signal.h"

namespace engine {

enum class PointerButton { Left, Right, Middle };

class Button : public Component {
public:
    Button() = default;
    Button(const Button& o) : Component(o), Interactable(o.Interactable) {}

    bool Interactable = true;

    Signal<> OnClick;
    Signal<PointerButton> PointerClicked;
    Signal<> PointerDown;
    Signal<> PointerUp;

    void Press() { PointerDown.Emit(); }
    void Release(bool overButton = true) {
        PointerUp.Emit();
        if (overButton) Click();
    }
    void Click(PointerButton button = PointerButton::Left) {
        if (!IsActiveAndEnabled()) return;
        PointerClicked.Emit(button);
        if (button == PointerButton::Left && Interactable) OnClick.Emit();
    }

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine
