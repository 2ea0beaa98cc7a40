#pragma once
// Selects the bound index in an icon list view.
#include "engine/binding/ValueSetter.h"

namespace engine {
class IconListView;
}

namespace pryl {

class ListViewIconsSelectionSetter : public engine::binding::ValueSetter<int> {
public:
    // The list view; the one on this object when unset.
    engine::IconListView* Target = nullptr;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const int& index) override;
};

}  // namespace pryl
