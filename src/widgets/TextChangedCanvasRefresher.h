#pragma once
// Lays out its object again after its bound text changed, where the vertical
// layout on it would otherwise keep the old sizes: the canvases are brought
// up to date, the first child is switched off, the object's layout rebuilt,
// the layout group switched off for 0.1 s, and the first child switched on
// again. The empty text changes nothing.
#include <string>

#include "engine/Routine.h"
#include "engine/binding/ValueSetter.h"

namespace engine {
class GameObject;
class VerticalLayoutGroup;
}  // namespace engine

namespace pryl {

class TextChangedCanvasRefresher : public engine::binding::ValueSetter<std::string> {
public:
    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const std::string& text) override;

private:
    engine::Routine refresh();
    engine::GameObject* child() const;

    engine::VerticalLayoutGroup* group = nullptr;
    engine::GameObject* firstChild = nullptr;
    std::string oldText;  // never updated: only the empty text is skipped
};

}  // namespace pryl
