#pragma once
// A particle emitter. Nothing is simulated: tests and scenes put the live
// particles in place, and Simulate only counts the time it was advanced by.
// Its renderer is a ParticleSystemRenderer on the same object.
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Renderer.h"

namespace engine {

struct Particle {
    Vector3 Position;
    float Rotation = 0;  // degrees
    float Size = 1;
    engine::Color Color;
    float RemainingLifetime = 1;
    float StartLifetime = 1;
};

class ParticleSystem : public Component {
public:
    enum class Space { Local, World };
    enum class Scaling { Hierarchy = 0, Local = 1, Shape = 2 };
    enum class SheetAnimation { WholeSheet, SingleRow };

    struct TextureSheet {
        bool Enabled = false;
        int TilesX = 1;
        int TilesY = 1;
        SheetAnimation Animation = SheetAnimation::WholeSheet;
        int RowIndex = 0;
        float CycleCount = 1;
    };

    int MaxParticles = 1000;
    Space SimulationSpace = Space::Local;
    Scaling ScalingMode = Scaling::Local;
    TextureSheet TextureSheetAnimation;
    std::vector<Particle> Particles;

    void Simulate(float seconds, bool /*withChildren*/, bool /*restart*/) { simulated += seconds; }
    float SimulatedSeconds() const { return simulated; }

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

private:
    float simulated = 0;
};

class ParticleSystemRenderer : public Renderer {
public:
    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine
