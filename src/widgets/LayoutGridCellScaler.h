#pragma once
// Sizes the cells of the grid layout on its object so that columnCount
// columns fill the rectangle's width inside the grid's padding: of each
// column's share, spacingInPercent goes to the spacing and the rest to the
// cell, in both directions. Recomputed when switched on and whenever the
// rectangle's size changed.
#include "engine/Component.h"
#include "engine/Geometry.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine

namespace pryl {

class LayoutGridCellScaler : public engine::Component {
public:
    int columnCount = 1;
    float spacingInPercent = 0.1f;

    void Start() override;
    void OnEnable() override;
    void Update(float deltaTime) override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

    struct Cells {
        engine::Vector2 CellSize;
        engine::Vector2 Spacing;
    };
    static Cells Compute(float width, int paddingLeft, int paddingRight, int columns, float spacingInPercent);

private:
    void fit();

    engine::GridLayoutGroup* grid = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Vector2 lastSize;
    bool handled = false;
};

}  // namespace pryl
