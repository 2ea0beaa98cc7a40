#pragma once
// A shine band that sweeps across an interface graphic. The graphic's shader
// (the effect material's) draws the band; this component only packs the
// band's settings into the second texture channel of every vertex and moves
// the band's location from 0 to 1, pausing between sweeps.
//
// Every setter keeps its value in range and asks the graphic to rebuild its
// vertices. Enabled: the graphic draws with effectMaterial and a sweep loop
// starts (Play()); disabled: the graphic draws with its default material and
// the sweep stops.
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/Routine.h"

namespace pryl {

class ShinyEffect : public engine::Component, public engine::MeshModifier {
public:
    static constexpr const char* ShaderName = "Zun/UI-Effect-Shiny";
    enum class UpdateMode { Normal, UnscaledTime };

    // Six values of 0 to 1 in two floats the shader unpacks: four of 6 bits
    // (0 to 63 each) and two of 12 bits (0 to 4095 each). Whole numbers below
    // 2^24, so a float holds them exactly.
    static float Pack4(float a, float b, float c, float d);
    static float Pack2(float a, float b);

    ShinyEffect() = default;
    ShinyEffect(const ShinyEffect& o);

    engine::MaterialHandle effectMaterial;
    float WaitAfterAnim = 3;  // seconds between sweeps
    float Duration = 1;       // multiplies the sweep's duration

    float location() const { return location_; }
    void SetLocation(float value);  // 0 to 1
    float width() const { return width_; }
    void SetWidth(float value);  // 0 to 1
    float softness() const { return softness_; }
    void SetSoftness(float value);  // 0.01 to 1
    float brightness() const { return brightness_; }
    void SetBrightness(float value);  // 0 to 1
    float alpha() const { return brightness_; }
    void SetAlpha(float value) { SetBrightness(value); }
    float highlight() const { return highlight_; }
    void SetHighlight(float value);  // 0 to 1
    float rotation() const { return rotation_; }
    void SetRotation(float degrees);

    // Each stops the running sweep and starts a new loop of sweeps lasting
    // duration × Duration seconds.
    void Play() { Play(1); }
    void Play(float duration) { Play(duration, UpdateMode::Normal); }
    void Play(float duration, UpdateMode mode);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

private:
    engine::Routine sweep(float total, UpdateMode mode);
    void changed();
    void switchOn();
    engine::Graphic* graphic() const;

    float location_ = 0;
    float width_ = 0.25f;
    float softness_ = 1;
    float brightness_ = 1;
    float highlight_ = 1;
    float rotation_ = 0;
    engine::RoutineHandle running;
};

}  // namespace pryl
