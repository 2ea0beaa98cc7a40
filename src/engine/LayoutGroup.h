#pragma once
// Layout groups arrange the children of their object. Nothing is laid out
// here beyond what the settings say; LayoutRebuilder counts the rebuilds
// that would place the children.
#include "engine/Component.h"
#include "engine/Geometry.h"

namespace engine {

struct Padding {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
};

class LayoutGroup : public Component {
public:
    engine::Padding Padding;
};

}  // namespace engine
