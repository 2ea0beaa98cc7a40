/*
 * Turns an emitter's particles into textured quads of the interface mesh. Start runs setUp, which
 * finds the emitter, takes over its texture and hides its own renderer; Update then steps the
 * simulation and marks the vertices dirty, and PopulateMesh copies the live particles into the
 * shared buffer and writes four vertices for each. The emitter pointer is the sign that set-up
 * succeeded: while it is null, Update and PopulateMesh leave the emitter alone.
 */
#include "widgets/ParticleGraphic.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"

namespace pryl {

engine::TextureHandle ParticleGraphic::mainTexture() const {
    if (particleTexture) return particleTexture;
    if (particleSprite) return particleSprite->Page;
    return nullptr;
}

void ParticleGraphic::Start() {
    if (!setUp()) {
        std::string message = "ParticleGraphic on ";
        message += gameObject().Name();
        message += " has no particle system";
        engine::Log::Warning(message);
        Enabled = false;
    }
}

bool ParticleGraphic::setUp() {
    if (!emitter) {
        emitter = gameObject().GetComponent<engine::ParticleSystem>();
        if (!emitter) return false;
        auto& renderer = gameObject().GetOrAddComponent<engine::ParticleSystemRenderer>();
        // The texture must be read before the next statement replaces the material that holds it.
        // A texture found here wins over a particleTexture set beforehand.
        if (auto shared = renderer.SharedMaterial(); shared && shared->MainTexture) particleTexture = shared->MainTexture;
        renderer.SetSharedMaterial(std::make_shared<engine::Material>(hiddenShader));
        emitter->ScalingMode = engine::ParticleSystem::Scaling::Hierarchy;
        buffer.clear();
    }
    // The buffer gets its size once and PopulateMesh draws no more particles than it holds, so a
    // MaxParticles raised later does not add quads.
    if (buffer.empty()) buffer.resize(static_cast<size_t>(std::max(emitter->MaxParticles, 0)));
    if (particleTexture) textureRect = {0, 0, 1, 1};
    else if (particleSprite) textureRect = particleSprite->OuterUV();
    sheet = emitter->TextureSheetAnimation.Enabled;
    return true;
}

void ParticleGraphic::Update(float /*deltaTime*/) {
    if (!emitter) return;
    emitter->Simulate(engine().UnscaledDeltaTime(), false, false);
    SetVerticesDirty();
}

// With 4 by 2 tiles, one cycle, StartLifetime 2 and RemainingLifetime 0.5, life is 0.75 and the
// whole-sheet frame is 6: column 2, row 1, giving {0.5, 0.5, 0.75, 1}.
engine::Vector4 ParticleGraphic::SheetFrame(const engine::ParticleSystem::TextureSheet& s, const engine::Particle& p) {
    // A sheet without tiles counts as one tile; a particle of no life as one at its end.
    const int across = std::max(s.TilesX, 1), down = std::max(s.TilesY, 1);
    const int frames = across * down;
    float life = p.StartLifetime > 0 ? 1 - p.RemainingLifetime / p.StartLifetime : 1;
    life *= s.CycleCount;
    // Keeps only the fraction, so the frames repeat in each cycle: two cycles at 0.75 of the life
    // give 1.5, hence 0.5.
    life = std::clamp(life - std::floor(life), 0.0f, 1.0f);
    int frame = 0;
    if (s.Animation == engine::ParticleSystem::SheetAnimation::WholeSheet)
        frame = static_cast<int>(std::floor(life * static_cast<float>(frames)));
    else if (s.Animation == engine::ParticleSystem::SheetAnimation::SingleRow)
        frame = static_cast<int>(std::floor(life * static_cast<float>(across))) + s.RowIndex * across;
    // Wraps a RowIndex outside the sheet, negative ones included: with 4 by 2 tiles, row -1 and
    // column 1 give -3, which becomes 5.
    frame = ((frame % frames) + frames) % frames;
    const float w = 1.0f / static_cast<float>(across), h = 1.0f / static_cast<float>(down);
    const float left = static_cast<float>(frame % across) * w, bottom = static_cast<float>(frame / across) * h;
    return {left, bottom, left + w, bottom + h};
}

void ParticleGraphic::PopulateMesh(std::vector<engine::UIVertex>& vertices) const {
    vertices.clear();
    if (!emitter || !gameObject().ActiveInHierarchy() || emitter->Particles.empty()) return;
    // The smaller count keeps the copy within both containers.
    const size_t live = std::min(buffer.size(), emitter->Particles.size());
    std::copy_n(emitter->Particles.begin(), live, buffer.begin());
    float canvasScale = 1;
    if (const auto* canvas = gameObject().GetComponentInParent<engine::Canvas>()) canvasScale = canvas->ScaleFactor();
    for (size_t i = 0; i < live; ++i) {
        const engine::Particle& p = buffer[i];
        engine::Vector3 at = p.Position;
        // The vertices are relative to this object, so positions simulated in another space are
        // converted first.
        if (emitter->SimulationSpace != engine::ParticleSystem::Space::Local) at = gameObject().InverseTransformPoint(at);
        if (emitter->ScalingMode == engine::ParticleSystem::Scaling::Shape && canvasScale != 0) at = at * (1 / canvasScale);
        const float r = -p.Rotation * std::numbers::pi_v<float> / 180;
        const float h = p.Size * 0.5f;
        const engine::Vector4 uv = sheet ? SheetFrame(emitter->TextureSheetAnimation, p) : textureRect;
        engine::Vector3 c[4];
        if (r == 0) {
            c[0] = {at.x - h, at.y - h, 0};
            c[1] = {at.x - h, at.y + h, 0};
            c[2] = {at.x + h, at.y + h, 0};
            c[3] = {at.x + h, at.y - h, 0};
        } else {
            // Half-size axes turned by r. Size 2 and Rotation 90 give right (0, -1) and up (1, 0),
            // so the lower left corner lands at the upper left: positive rotations turn clockwise.
            const engine::Vector3 right{h * std::cos(r), h * std::sin(r), 0};
            const float ru = r + std::numbers::pi_v<float> / 2;
            const engine::Vector3 up{h * std::cos(ru), h * std::sin(ru), 0};
            const engine::Vector3 flat{at.x, at.y, 0};
            c[0] = flat - right - up;
            c[1] = flat - right + up;
            c[2] = flat + right + up;
            c[3] = flat + right - up;
        }
        // Same corner order as c: lower left, upper left, upper right, lower right.
        const engine::Vector2 corners[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
        for (int k = 0; k < 4; ++k) vertices.push_back({c[k], p.Color, corners[k], {}});
    }
}

}  // namespace pryl
