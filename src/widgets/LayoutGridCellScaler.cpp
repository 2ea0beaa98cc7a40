#include "widgets/LayoutGridCellScaler.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/GridLayoutGroup.h"
#include "engine/RectTransform.h"

namespace pryl {

LayoutGridCellScaler::Cells LayoutGridCellScaler::Compute(float width, int paddingLeft, int paddingRight, int columns,
                                                          float spacing) {
    // No columns would divide by zero: the grid then keeps one.
    const float cell = (width - static_cast<float>(paddingLeft) - static_cast<float>(paddingRight)) /
                       static_cast<float>(std::max(columns, 1));
    const float size = cell * (1 - spacing), gap = cell * spacing;
    return {{size, size}, {gap, gap}};
}

void LayoutGridCellScaler::Start() { fit(); }

// Settings are given after the component is added: the first fit waits for Start.
void LayoutGridCellScaler::OnEnable() {
    if (Started()) fit();
}

void LayoutGridCellScaler::Update(float /*deltaTime*/) { fit(); }

void LayoutGridCellScaler::fit() {
    if (!grid) grid = gameObject().GetComponent<engine::GridLayoutGroup>();
    if (!rect) rect = gameObject().GetComponent<engine::RectTransform>();
    if (!grid || !rect) return;
    const engine::Vector2 size = rect->Size();
    if (handled && (size - lastSize).SqrLength() < 1e-10f) return;
    const Cells c = Compute(size.x, grid->Padding.Left, grid->Padding.Right, columnCount, spacingInPercent);
    grid->CellSize = c.CellSize;
    grid->Spacing = c.Spacing;
    lastSize = size;
    handled = true;
}

}  // namespace pryl
