/*
 * Runs a looping sweep that moves location_, and turns the settings into vertex data for the
 * shader. Each SetLocation marks the graphic's vertices dirty; when they are rebuilt, ModifyMesh
 * writes the current settings into every vertex. Start and OnEnable both lead to switchOn, which
 * sets the material and starts the loop.
 */
#include "widgets/ShinyEffect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace pryl {

namespace {

// floor(steps × v) for v in [0, 1]; out-of-range inputs are held at the ends.
double quantise(float v, double steps) { return std::floor(steps * std::clamp(static_cast<double>(v), 0.0, 1.0)); }

}  // namespace

// Each value takes one base-64 digit, the first the lowest. For 0.5, 1, 0.25 and 1 the digits are
// 31, 63, 15 and 63, which add up to 16580575. The largest result is 16777215, or 2^24 - 1.
float ShinyEffect::Pack4(float a, float b, float c, float d) {
    return static_cast<float>(quantise(a, 63) + 64 * quantise(b, 63) + 4096 * quantise(c, 63) +
                              262144 * quantise(d, 63));
}

float ShinyEffect::Pack2(float a, float b) { return static_cast<float>(quantise(a, 4095) + 4096 * quantise(b, 4095)); }

// Copies the settings but not running, so a clone does not hold the handle of the original's
// sweep.
ShinyEffect::ShinyEffect(const ShinyEffect& o)
    : engine::Component(o),
      engine::MeshModifier(o),
      effectMaterial(o.effectMaterial),
      WaitAfterAnim(o.WaitAfterAnim),
      Duration(o.Duration),
      location_(o.location_),
      width_(o.width_),
      softness_(o.softness_),
      brightness_(o.brightness_),
      highlight_(o.highlight_),
      rotation_(o.rotation_) {}

engine::Graphic* ShinyEffect::graphic() const { return gameObject().GetComponent<engine::Graphic>(); }

void ShinyEffect::changed() {
    if (auto* g = graphic()) g->SetVerticesDirty();
}

void ShinyEffect::SetLocation(float value) {
    location_ = std::clamp(value, 0.0f, 1.0f);
    changed();
}
void ShinyEffect::SetWidth(float value) {
    width_ = std::clamp(value, 0.0f, 1.0f);
    changed();
}
void ShinyEffect::SetSoftness(float value) {
    softness_ = std::clamp(value, 0.01f, 1.0f);
    changed();
}
void ShinyEffect::SetBrightness(float value) {
    brightness_ = std::clamp(value, 0.0f, 1.0f);
    changed();
}
void ShinyEffect::SetHighlight(float value) {
    highlight_ = std::clamp(value, 0.0f, 1.0f);
    changed();
}
void ShinyEffect::SetRotation(float degrees) {
    // The angle is not clamped; an unchanged one just saves a vertex rebuild.
    if (std::fabs(rotation_ - degrees) <= std::numeric_limits<float>::epsilon()) return;
    rotation_ = degrees;
    changed();
}

// Stopping the old loop first keeps two sweeps from moving the same location. Duration is read
// here once, so a later change needs another Play, while WaitAfterAnim is read anew at each pause.
void ShinyEffect::Play(float duration, UpdateMode mode) {
    StopRoutine(running);
    running = StartRoutine(sweep(duration * Duration, mode));
}

engine::Routine ShinyEffect::sweep(float total, UpdateMode mode) {
    for (;;) {
        // The location stays just below 1, since the loop ends as soon as t reaches total. A total
        // of 0 or less skips it, which also avoids dividing by zero.
        for (float t = 0; t < total;) {
            SetLocation(t / total);
            co_await engine::NextFrame{};
            t += mode == UpdateMode::UnscaledTime ? engine().UnscaledDeltaTime() : engine().DeltaTime();
        }
        // A sweep of no length still lets a frame pass, so the loop never spins.
        if (mode == UpdateMode::UnscaledTime) co_await engine::WaitRealtime{WaitAfterAnim};
        else co_await engine::WaitSeconds{WaitAfterAnim};
    }
}

// Settings are given after the component is added, so the first switch-on
// waits for Start.
void ShinyEffect::Start() { switchOn(); }

void ShinyEffect::OnEnable() {
    // Before Start the settings may not be in place yet, so only later switch-ons are handled
    // here.
    if (Started()) switchOn();
}

void ShinyEffect::switchOn() {
    if (auto* g = graphic()) {
        g->SetMaterial(effectMaterial);
        g->SetVerticesDirty();
    }
    // Starts with factor 1 in normal time, so a duration or mode given to an earlier Play does not
    // survive switching off and on.
    Play();
}

void ShinyEffect::OnDisable() {
    if (!Started()) return;
    StopRoutine(running);
    if (auto* g = graphic()) {
        g->SetMaterial(nullptr);
        g->SetVerticesDirty();
    }
}

void ShinyEffect::ModifyMesh(std::vector<engine::UIVertex>& vertices) {
    if (!IsActiveAndEnabled()) return;
    const auto* g = graphic();
    if (!g) return;
    const engine::Rect r = g->DrawRect();
    const double a = rotation_ * std::numbers::pi / 180.0;
    // A flat rectangle has no direction across it: the band then sits at its middle.
    double dx = 0, dy = 0;
    if (r.width > 0 && r.height > 0) {
        // The height-to-width ratio corrects the angle for the rectangle's shape, then the
        // direction is brought to length 1. At 45 degrees on a 200 x 100 rectangle, (0.354, 0.707)
        // becomes about (0.447, 0.894).
        dx = std::cos(a) * r.height / r.width;
        dy = std::sin(a);
        const double len = std::hypot(dx, dy);
        if (len > 0.00001) dx /= len, dy /= len;
        else dx = dy = 0;
    }
    const float highlightPack = Pack2(location_, highlight_);
    for (auto& v : vertices) {
        const double u = r.width > 0 ? (v.Position.x - r.x) / r.width : 0;
        const double w = r.height > 0 ? (v.Position.y - r.y) / r.height : 0;
        // The vertex's place along the sweep, measured from the centre. At 0 degrees it equals w,
        // the height fraction; at 90 degrees it equals u. At slanted angles corners can pass 0 or
        // 1, hence the clamp.
        const float s = static_cast<float>(std::clamp(0.5 + dx * (w - 0.5) + dy * (u - 0.5), 0.0, 1.0));
        v.Uv1 = {Pack4(s, softness_, width_, brightness_), highlightPack, 0, 0};
    }
}

}  // namespace pryl
