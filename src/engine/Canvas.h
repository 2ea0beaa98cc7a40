#pragma once
// The root of an interface: how its units map to screen pixels (the scale
// factor that a canvas scaler sets) and its drawing order.
#include "engine/Component.h"

namespace engine {

class Canvas : public Component {
public:
    enum class Mode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
    Mode RenderMode = Mode::ScreenSpaceOverlay;
    int SortingOrder = 0;
    bool OverrideSorting = false;

    float ScaleFactor() const { return scaleFactor; }
    void SetScaleFactor(float value);
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value);
    // How often each was written: writing them forces a layout rebuild.
    int ScaleFactorWrites() const { return scaleFactorWrites; }
    int ReferencePixelsPerUnitWrites() const { return referencePixelsPerUnitWrites; }

    // No canvas above it.
    bool IsRootCanvas() const;

    // Brings every canvas's layout and meshes up to date; counted for tests.
    static void ForceUpdateCanvases();
    static int ForcedUpdates();
    static void ResetForcedUpdates();

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

private:
    float scaleFactor = 1;
    float referencePixelsPerUnit = 100;
    int scaleFactorWrites = 0;
    int referencePixelsPerUnitWrites = 0;
};

}  // namespace engine
