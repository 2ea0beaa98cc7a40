#pragma once
// Draws the live particles of the particle emitter on its object as quads of
// the interface, so that they sort with the interface around them. The
// emitter's own drawing is hidden behind a material of hiddenShader; this
// graphic advances the emitter on unscaled time once per frame and rebuilds
// its quads. A texture sheet animation picks each particle's frame of the
// sheet from how far through its life it is.
//
// Set-up runs at Start (the scene gives the settings after adding the
// component); without an emitter the component switches itself off.
#include <string>
#include <vector>

#include "engine/Graphic.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"

namespace pryl {

class ParticleGraphic : public engine::Graphic {
public:
    engine::TextureHandle particleTexture;
    engine::SpriteHandle particleSprite;
    std::string hiddenShader;

    // particleTexture, else particleSprite's page, else none.
    engine::TextureHandle mainTexture() const;

    // The texture rectangle (left, bottom, right, top) of a particle's frame
    // of a sheet of tilesX × tilesY: whole-sheet animation runs through all
    // frames, single-row animation through the frames of the sheet's row.
    static engine::Vector4 SheetFrame(const engine::ParticleSystem::TextureSheet& sheet, const engine::Particle& p);

    void Start() override;
    void Update(float deltaTime) override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void PopulateMesh(std::vector<engine::UIVertex>& vertices) const override;

private:
    bool setUp();

    engine::ParticleSystem* emitter = nullptr;
    mutable std::vector<engine::Particle> buffer;  // sized to the emitter's maximum
    engine::Vector4 textureRect{0, 0, 1, 1};
    bool sheet = false;
};

}  // namespace pryl
