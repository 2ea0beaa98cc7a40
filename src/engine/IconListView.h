#pragma once
// A list view of icons with one selected index (-1: none).
#include "engine/Component.h"

namespace engine {

class IconListView : public Component {
public:
    int SelectedIndex = -1;

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine
