/*
 * UpdateSafeArea turns the device's safe rectangle into two canvas-unit offsets and writes them
 * when they differ from the last pair. Start and OnEnable call it directly, while Update watches
 * the rectangle's size and queues a call for the end of the frame. The last values seen are kept
 * in fields, which is what stops repeated work.
 */
#include "widgets/UISafeArea.h"

#include <cmath>

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "widgets/DpCanvasScaler.h"

namespace pryl {

namespace {
constexpr float Tolerance = 0.00001f;

bool near(engine::Vector2 a, engine::Vector2 b) { return std::abs(a.x - b.x) <= Tolerance && std::abs(a.y - b.y) <= Tolerance; }
}  // namespace

// The scene's settings are in place from Start on: the first frame applies
// the safe area, a later enabling again.
void UISafeArea::Start() { UpdateSafeArea(false); }

void UISafeArea::OnEnable() {
    if (Started()) UpdateSafeArea(false);
}

void UISafeArea::Update(float) {
    if (!rect) rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Vector2 size = rect->Size();
    if (size == lastSize) return;
    // lastSize starts at -1, so the first size seen is recorded without counting as a change.
    const bool first = lastSize.x < 0;
    lastSize = size;
    if (first || resizePending) return;
    resizePending = true;
    engine().AtEndOfFrame(
        [this] {
            resizePending = false;
            if (gameObject().ActiveInHierarchy()) UpdateSafeArea(false);
        },
        this);
}

void UISafeArea::UpdateSafeArea(bool force) {
    if (!rect) rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect || !gameObject().ActiveInHierarchy()) return;
    engine::GameObject* parent = gameObject().Parent();
    if (!parent || !parent->GetComponentInParent<engine::Canvas>()) return;

    const engine::SafeAreaRect area = engine::Device::SafeArea();
    const float xMin = area.X, yMin = area.Y, xMax = area.X + area.Width, yMax = area.Y + area.Height;
    if (std::isnan(xMin) || std::isnan(yMin) || std::isnan(xMax) || std::isnan(yMax)) return;

    const float s = DpCanvasScaler::CurrentScaleFactor();
    // Written this way round to refuse a NaN scale as well as zero.
    if (!(s > 0)) return;
    const float width = static_cast<float>(engine::Device::ScreenWidth());
    const float height = static_cast<float>(engine::Device::ScreenHeight());
    engine::Vector2 min{xMin / s, yMin / s};
    // The upper offset counts from the far edge: on a 1000 pixel wide screen with a safe area from
    // 50 to 950 and a scale of 2, min.x is 25 and max.x is (950 - 1000) / 2 = -25.
    engine::Vector2 max{(xMax - width) / s, (yMax - height) / s};
    if (!force && near(min, lastMin) && near(max, lastMax)) return;
    // Stored before the ignored sides are replaced, so the next call compares device insets with
    // device insets.
    lastMin = min;
    lastMax = max;

    const engine::Vector2 currentMin = rect->OffsetMin(), currentMax = rect->OffsetMax();
    if (_ignoreLeft) min.x = currentMin.x;
    if (_ignoreBottom) min.y = currentMin.y;
    if (_ignoreRight) max.x = currentMax.x;
    if (_ignoreTop) max.y = currentMax.y;
    rect->SetOffsetMin(min);
    rect->SetOffsetMax(max);

    using Axis = engine::RectTransform::Axis;
    if (LeftUnsafe) LeftUnsafe->SetSizeWithCurrentAnchors(Axis::Horizontal, xMin / s);
    if (RightUnsafe) RightUnsafe->SetSizeWithCurrentAnchors(Axis::Horizontal, (width - xMax) / s);
    if (BottomUnsafe) BottomUnsafe->SetSizeWithCurrentAnchors(Axis::Vertical, yMin / s);
    if (TopUnsafe) TopUnsafe->SetSizeWithCurrentAnchors(Axis::Vertical, (height - yMax) / s);
}

}  // namespace pryl
