#pragma once
// Insets a panel by the device's unsafe screen margins (notches, rounded
// corners), in canvas units (pixels over DpCanvasScaler::CurrentScaleFactor),
// and sizes optional filler panels over those margins. Sides that are ignored
// keep the offset the scene gave them. A screen without unsafe margins gives
// insets of 0, so a panel never inset is not touched.
//
// Runs when enabled, in its first frame, and at the end of a frame in which
// its rectangle's size changed; only changes are applied unless forced.
#include "engine/Component.h"
#include "engine/Geometry.h"

namespace engine {
class RectTransform;
}

namespace pryl {

class UISafeArea : public engine::Component {
public:
    bool _ignoreTop = false;
    bool _ignoreBottom = false;
    bool _ignoreLeft = false;
    bool _ignoreRight = false;
    engine::RectTransform* LeftUnsafe = nullptr;
    engine::RectTransform* RightUnsafe = nullptr;
    engine::RectTransform* TopUnsafe = nullptr;
    engine::RectTransform* BottomUnsafe = nullptr;

    void Start() override;
    void OnEnable() override;
    void Update(float deltaTime) override;

    void UpdateSafeArea(bool force);

private:
    engine::RectTransform* rect = nullptr;
    engine::Vector2 lastMin;
    engine::Vector2 lastMax;
    engine::Vector2 lastSize{-1, -1};
    bool resizePending = false;
};

}  // namespace pryl
