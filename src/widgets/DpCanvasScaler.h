#pragma once
// The scaler of a root canvas: the same physical size on every screen. The
// factor comes from the screen's density and diagonal (80 dpi above 8 inches,
// 120 above 6, the fallback density below), is shrunk for screens shorter than
// the minimum size, multiplied by the player's UI scaling ("UIScaling") and
// capped so the canvas stays at least m_minWidthHeight units. It is worked out
// every frame and written to the canvas only when it changes (a write costs a
// layout). CurrentScaleFactor is the factor last computed by any scaler: other
// components turn screen pixels into canvas units with it.
#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Signal.h"

namespace engine {
class Canvas;
class Slider;
}  // namespace engine

namespace pryl {

class DpCanvasScaler : public engine::Component {
public:
    static constexpr const char* UIScalingKey = "UIScaling";

    float m_ReferencePixelsPerUnit = 100;
    float m_FallbackScreenDPI = 96;
    float m_DefaultSpriteDPI = 96;
    float m_DynamicPixelsPerUnit = 1;
    float m_MinRequiredSize = 3.5f;
    engine::Vector2 m_minWidthHeight{800, 480};
    engine::Slider* ScalingSlider = nullptr;

    static float CurrentScaleFactor() { return currentScaleFactor; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;

    virtual void Handle();
    virtual void HandleWorldCanvas();
    virtual void HandleConstantPhysicalSize();

    void SetScaleFactor(float scaleFactor);
    void SetReferencePixelsPerUnit(float referencePixelsPerUnit);
    // The slider's value becomes the UI scaling, stored for later runs; the
    // next frame applies it.
    void ApplyUIScaling();
    float UIScaling() const { return uiScaling; }

    // The screen's diagonal and its longer side in inches at `dpi`.
    static float screenInch(float dpi);
    static float maxScreenSide(float dpi);

private:
    friend struct DpCanvasScalerReset;
    static float currentScaleFactor;

    engine::Canvas* canvas = nullptr;
    float prevScaleFactor = -1;
    float prevReferencePixelsPerUnit = 100;
    float uiScaling = 1;
    engine::Connection sliderChanged;
};

}  // namespace pryl
