/*
 * Computes a scale factor from the screen's density and size and the player's slider, and pushes
 * it to the canvas. Handle runs on enabling and every frame and goes on to
 * HandleConstantPhysicalSize for a root canvas; the two setters drop a value equal to the last
 * one. Start bounds the slider and restores the stored scaling, and later slider moves reach the
 * factor through uiScaling. The latest factor is static, shared by all scalers.
 */
#include "widgets/DpCanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/ResetRegistry.h"
#include "engine/Settings.h"
#include "engine/Slider.h"

namespace pryl {

float DpCanvasScaler::currentScaleFactor = 1;

struct DpCanvasScalerReset {
    // Puts the shared factor back to its initial value, since a static outlives the scalers that
    // wrote it.
    static void Reset() { DpCanvasScaler::currentScaleFactor = 1; }
};

namespace {
const bool registeredDpCanvasScalerReset = engine::ResetRegistry::Add("DpCanvasScaler", &DpCanvasScalerReset::Reset);

float screenWidth() { return static_cast<float>(engine::Device::ScreenWidth()); }
float screenHeight() { return static_cast<float>(engine::Device::ScreenHeight()); }
}  // namespace

void DpCanvasScaler::Start() {
    // Without a slider the stored scaling is not read and uiScaling stays 1.
    if (!ScalingSlider) return;
    float maxValue = 2;
    // The slider ends at 2 unless the minimum canvas would no longer fit: at 1200 x 900 pixels
    // with a minimum of 800 x 480, 1600 exceeds 1200 and the end becomes 1.5; 1.5 * 480 = 720 then
    // fits the height.
    if (2 * m_minWidthHeight.x > screenWidth()) maxValue = screenWidth() / m_minWidthHeight.x;
    if (maxValue * m_minWidthHeight.y > screenHeight()) maxValue = screenHeight() / m_minWidthHeight.y;
    ScalingSlider->MaxValue = maxValue;
    auto& settings = engine::Settings::Main();
    if (settings.HasKey(UIScalingKey)) {
        ScalingSlider->SetValue(settings.GetFloat(UIScalingKey, 1));
        // The slider's range bounds a stored value that a damaged settings file could carry.
        uiScaling = ScalingSlider->Value();
    } else {
        ScalingSlider->SetValue(1);
    }
    // Connected after the first value, so that showing the stored scaling does not store it again.
    sliderChanged = ScalingSlider->ValueChanged.Connect([this](float) { ApplyUIScaling(); });
}

void DpCanvasScaler::OnEnable() {
    canvas = gameObject().GetComponent<engine::Canvas>();
    Handle();
}

void DpCanvasScaler::OnDisable() {
    // Goes through the setters so that the remembered values follow and enabling again writes the
    // real factor. The shared currentScaleFactor keeps its last value.
    SetScaleFactor(1);
    SetReferencePixelsPerUnit(100);
}

void DpCanvasScaler::Update(float) { Handle(); }

void DpCanvasScaler::Handle() {
    // A nested canvas is left alone.
    if (canvas && canvas->IsRootCanvas()) HandleConstantPhysicalSize();
}

void DpCanvasScaler::HandleWorldCanvas() {
    SetScaleFactor(m_DynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void DpCanvasScaler::HandleConstantPhysicalSize() {
    // A screen that reports no pixels (a window being made or minimised) would
    // give a factor of 0, and every length divided by it would be infinite:
    // the last factor stays until the screen has a size again.
    if (engine::Device::ScreenWidth() <= 0 || engine::Device::ScreenHeight() <= 0) return;
    float dpi = engine::Device::Dpi();
    // A density of 0 means the device does not know it.
    if (dpi == 0) dpi = m_FallbackScreenDPI;
    const float inches = screenInch(dpi);
    // 1920 x 1080 at 96 dpi is about 22.9 inches across, so the target is 80 and the factor 1.2.
    const float targetDpi = inches > 8 ? 80.0f : inches > 6 ? 120.0f : m_FallbackScreenDPI;
    float factor = dpi / targetDpi;
    const float longerSide = maxScreenSide(dpi);
    // A longer side of 2.8 inches against the default 3.5 shrinks the factor to 0.8 of itself.
    if (longerSide < m_MinRequiredSize) factor *= longerSide / m_MinRequiredSize;
    // Multiplied in before the caps, so the player's scaling cannot push the canvas below its
    // minimum size.
    factor *= uiScaling;
    // 2400 x 1080 at 400 dpi starts from 400 / 120 = 3.33; the width caps it at 3, then the height
    // at 2.25, leaving 480 units of height.
    if (factor * m_minWidthHeight.x > screenWidth()) factor = screenWidth() / m_minWidthHeight.x;
    if (factor * m_minWidthHeight.y > screenHeight()) factor = screenHeight() / m_minWidthHeight.y;
    currentScaleFactor = factor;
    SetScaleFactor(factor);
    SetReferencePixelsPerUnit(m_FallbackScreenDPI * m_ReferencePixelsPerUnit / m_DefaultSpriteDPI);
}

void DpCanvasScaler::SetScaleFactor(float scaleFactor) {
    // prevScaleFactor starts at -1, so the first computed factor is written.
    if (scaleFactor == prevScaleFactor) return;
    // A world-space canvas is sized through its object's scale instead of the canvas factor.
    if (canvas && canvas->RenderMode == engine::Canvas::Mode::WorldSpace)
        gameObject().LocalScale = {scaleFactor, scaleFactor, 1};
    else if (canvas)
        canvas->SetScaleFactor(scaleFactor);
    prevScaleFactor = scaleFactor;
}

void DpCanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit) {
    if (referencePixelsPerUnit == prevReferencePixelsPerUnit) return;
    if (canvas) canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
    prevReferencePixelsPerUnit = referencePixelsPerUnit;
}

void DpCanvasScaler::ApplyUIScaling() {
    if (!ScalingSlider) return;
    uiScaling = ScalingSlider->Value();
    engine::Settings::Main().SetFloat(UIScalingKey, uiScaling);
}

float DpCanvasScaler::screenInch(float dpi) { return std::hypot(screenWidth(), screenHeight()) / dpi; }

float DpCanvasScaler::maxScreenSide(float dpi) { return std::max(screenWidth(), screenHeight()) / dpi; }

}  // namespace pryl
