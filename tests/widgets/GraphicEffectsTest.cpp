// The shine's packed vertex channel and its sweep over time, the particle
// quads with their sheet frames, and the image drawn outside a mask.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "support/FrameHarness.h"
#include "widgets/ParticleGraphic.h"
#include "widgets/ShinyEffect.h"
#include "widgets/UIInvertMask.h"

namespace {

using engine::Vector3;
using pryl::ShinyEffect;

// Only what places and sizes a quad is filled in; the other fields keep the defaults of
// engine::Particle, so a test that depends on a particle's life has to set the lifetimes itself,
// as the sheet test does.
engine::Particle At(Vector3 position, float rotation, float size) {
    engine::Particle p;
    p.Position = position;
    p.Rotation = rotation;
    p.Size = size;
    return p;
}

// Pack4 gives each value six bits: it takes floor(v * 63) and weights the four results by 1, 64,
// 4096 and 262144. So 0.5 becomes 31, and 31 * 4096 in the third place. Pack2 gives each value
// twelve bits, floor(v * 4095), with weights 1 and 4096. Two floats therefore carry six values,
// and both totals stop at 2^24 - 1.
TEST(ShinyEffectPacking, SixValuesFitInTwoExactFloats) {
    struct Case {
        float a, b, c, d;
        float packed;
    };
    const Case four[] = {
        {1, 1, 1, 1, 16777215},  // 2^24 - 1: the largest a float holds exactly
        {0.5f, 0, 0, 0, 31},
        {0, 1, 0, 0, 63 * 64},
        {0, 0, 0.5f, 0, 31 * 4096},
        {0, 0, 0, 1, 63 * 262144},
        {0, 0, 0, 0, 0},
        {0.999f, 0, 0, 0, 62},  // rounds down
    };
    // The comparison is exact on purpose. Every expected total is a whole number that a float
    // holds without rounding, and a tolerance could hide a first value that is off by one unit.
    for (const auto& c : four)
        EXPECT_EQ(ShinyEffect::Pack4(c.a, c.b, c.c, c.d), c.packed) << c.a << " " << c.b << " " << c.c << " " << c.d;
    struct Pair {
        float a, b;
        float packed;
    };
    // The last pair shows both halves at once: 0.25 * 4095 is 1023.75, cut to 1023, and the 1
    // fills the upper half, giving 1023 + 16773120 = 16774143.
    const Pair two[] = {{1, 1, 16777215}, {0.5f, 0, 2047}, {0, 0.5f, 2047 * 4096}, {0.25f, 1, 1023 + 4095 * 4096}};
    for (const auto& c : two) EXPECT_EQ(ShinyEffect::Pack2(c.a, c.b), c.packed) << c.a << " " << c.b;
}

class ShinyFixture : public ::testing::Test {
protected:
    // The material is assigned before any frame has run, because the effect hands it to the image
    // when it starts, in the first step. The rectangle is deliberately not square, so positions
    // along the band must be normalised by its size to span 0 to 1.
    ShinyFixture() {
        auto& go = h.Engine().CreateGameObject("Button");
        rect = &go.AddComponent<engine::RectTransform>();
        rect->SizeDelta = {200, 100};
        image = &go.AddComponent<engine::Image>();
        shine = &go.AddComponent<ShinyEffect>();
        shine->effectMaterial = material;
    }

    // Declared first and so destroyed last. The raw pointers below refer to components living in
    // this harness's engine and are valid only as long as it is.
    testsupport::FrameHarness h;
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>(ShinyEffect::ShaderName);
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
    ShinyEffect* shine = nullptr;
};

TEST_F(ShinyFixture, SettersKeepTheirRangesAndAskForNewVertices) {
    h.Step();
    struct Case {
        void (ShinyEffect::*set)(float);
        float (ShinyEffect::*get)() const;
        float given, kept;
    };
    // Softness has a floor of 0.01 instead of 0, the location and the strengths are held within 0
    // to 1, and the rotation is kept as given: 400 stays 400 and is not wrapped to 40.
    const Case cases[] = {
        {&ShinyEffect::SetSoftness, &ShinyEffect::softness, 0, 0.01f},
        {&ShinyEffect::SetSoftness, &ShinyEffect::softness, 0.5f, 0.5f},
        {&ShinyEffect::SetWidth, &ShinyEffect::width, 1.5f, 1},
        {&ShinyEffect::SetWidth, &ShinyEffect::width, -1, 0},
        {&ShinyEffect::SetAlpha, &ShinyEffect::brightness, 2, 1},
        {&ShinyEffect::SetBrightness, &ShinyEffect::alpha, 0.25f, 0.25f},
        {&ShinyEffect::SetHighlight, &ShinyEffect::highlight, -0.5f, 0},
        {&ShinyEffect::SetLocation, &ShinyEffect::location, 3, 1},
        {&ShinyEffect::SetRotation, &ShinyEffect::rotation, 400, 400},
    };
    for (const auto& c : cases) {
        // The setter does not have to rebuild the mesh itself, so the count is taken before it and
        // compared after the next frame. The kept value, in contrast, is read before that frame,
        // since a running sweep writes the location as frames pass.
        const int before = image->MeshRebuilds();
        (shine->*c.set)(c.given);
        EXPECT_FLOAT_EQ((shine->*c.get)(), c.kept) << c.given;
        h.Step();
        EXPECT_GT(image->MeshRebuilds(), before) << c.given;
    }
}

TEST_F(ShinyFixture, BandDirectionFollowsTheRotationAcrossTheRectangle) {
    h.Step();
    // Switching the effect back on puts the location at 0, and as no frame follows in this test,
    // it stays there.
    shine->Enabled = false;  // the sweep would move the location
    shine->Enabled = true;
    shine->SetWidth(0.5f);
    // Each s is a corner's place along the band's direction, from 0 to 1, and goes into the first
    // slot of Pack4. At 90 degrees both left corners have 0 and both right corners have 1. The
    // third slot is the width set above.
    struct Case {
        float rotation;
        float s[4];  // bottom left, top left, top right, bottom right
    };
    const Case cases[] = {
        {0, {0, 1, 1, 0}},      // the band runs up the rectangle
        {90, {0, 0, 1, 1}},     // and across it, left to right
        {180, {1, 0, 0, 1}},
        {270, {1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        shine->SetRotation(c.rotation);
        // Rebuilding directly avoids a frame, which would advance the sweep. Equality is exact, so
        // a corner computed slightly under 1 would pack as 62 instead of 63 and fail here.
        image->RebuildMesh();
        const auto& mesh = image->Mesh();
        ASSERT_EQ(mesh.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(mesh[i].Uv1.x, ShinyEffect::Pack4(c.s[i], 1, 0.5f, 1)) << c.rotation << " vertex " << i;
            EXPECT_EQ(mesh[i].Uv1.y, ShinyEffect::Pack2(shine->location(), 1)) << c.rotation;
        }
    }
}

TEST_F(ShinyFixture, SweepsOverItsDurationThenRestsBeforeTheNextOne) {
    // Frames of 1/8 s add up exactly, so the steps are exact too.
    const float dt = 0.125f;
    h.Step(1, dt);  // Start: the effect material, and the first sweep from 0
    EXPECT_EQ(image->GetMaterial(), material);
    std::vector<float> seen{shine->location()};
    // Forty frames are 5 s: one second of sweep, three of rest and about one more, enough for the
    // next sweep to begin within the samples.
    for (int i = 0; i < 40; ++i) {
        h.Step(1, dt);
        seen.push_back(shine->location());
    }
    const std::vector<float> sweep{0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f};
    EXPECT_EQ(std::vector<float>(seen.begin(), seen.begin() + 8), sweep);
    // It rests 3 s at the last step, then starts again from 0.
    size_t restart = 8;
    while (restart < seen.size() && seen[restart] != 0) ++restart;
    // The search stops at the end of the samples when no restart is found, so this has to be
    // fatal: the lines below index with restart.
    ASSERT_LT(restart, seen.size());
    // One second of sweep and three of rest make 4 s, or 32 frames. A tolerance of one frame
    // accepts indices 31 to 33.
    EXPECT_NEAR(restart * dt, 1 + 3, dt);
    for (size_t i = 8; i < restart; ++i) EXPECT_EQ(seen[i], 0.875f);
    EXPECT_EQ(seen[restart + 1], 0.125f);
}

// The argument of Play is multiplied by Duration. Play(0.5) with Duration 2 lasts 1 s, so a real
// frame of 0.25 s moves the location to 0.25, although the engine runs at half speed. Play(1)
// lasts 2 game seconds; a real 0.5 s is 0.25 s of game time, and 0.25 / 2 = 0.125.
TEST_F(ShinyFixture, PlayLengthIsScaledByDurationAndUnscaledModeIgnoresTheTimeScale) {
    h.Step();
    shine->Duration = 2;
    h.Engine().SetTimeScale(0.5f);
    shine->Play(0.5f, ShinyEffect::UpdateMode::UnscaledTime);  // one real second
    h.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(shine->location(), 0.25f);
    h.Step(1, 0.5f);
    EXPECT_FLOAT_EQ(shine->location(), 0.75f);
    shine->Play(1);  // two game seconds, at half speed
    h.Step(1, 0.5f);
    EXPECT_FLOAT_EQ(shine->location(), 0.125f);
}

// The material changes and the return to 0 are checked without a frame in between, so both must
// happen in the switching itself. The three frames at the start move the location away from 0,
// which gives the final comparison something to tell apart.
TEST_F(ShinyFixture, SwitchedOffDrawsWithTheDefaultMaterialAndStopsSweeping) {
    h.Step(3);
    shine->Enabled = false;
    EXPECT_EQ(image->GetMaterial(), nullptr);
    const float stopped = shine->location();
    h.Step(5);
    EXPECT_EQ(shine->location(), stopped);
    shine->Enabled = true;
    EXPECT_EQ(image->GetMaterial(), material);
    EXPECT_EQ(shine->location(), 0);
}

class ParticleFixture : public ::testing::Test {
protected:
    // No frame is run here. The graphic sets itself up from the emitter and renderer beside it in
    // its first step, so a test can still give the renderer a material or the graphic a sprite
    // beforehand.
    ParticleFixture() {
        go = &h.Engine().CreateGameObject("Sparkles");
        emitter = &go->AddComponent<engine::ParticleSystem>();
        renderer = &go->AddComponent<engine::ParticleSystemRenderer>();
        graphic = &go->AddComponent<pryl::ParticleGraphic>();
        graphic->hiddenShader = "Hidden";
    }
    // Rebuilds without a frame, so the emitter does not advance and the particles a test assigned
    // are the ones drawn. The result has four corners per particle: bottom left, top left, top
    // right, bottom right.
    std::vector<engine::Vector3> Corners() {
        graphic->RebuildMesh();
        std::vector<engine::Vector3> out;
        for (const auto& v : graphic->Mesh()) out.push_back(v.Position);
        return out;
    }

    testsupport::FrameHarness h;
    engine::GameObject* go = nullptr;
    engine::ParticleSystem* emitter = nullptr;
    engine::ParticleSystemRenderer* renderer = nullptr;
    pryl::ParticleGraphic* graphic = nullptr;
};

TEST_F(ParticleFixture, SetUpHidesTheEmittersOwnDrawingAndTakesItsTexture) {
    auto texture = std::make_shared<engine::Texture>(engine::Texture{"Spark", 64, 64});
    auto shared = std::make_shared<engine::Material>("Particles");
    shared->MainTexture = texture;
    // The material must be in place before the first step, because set-up takes the texture from
    // it and then replaces the renderer's material with one using the hidden shader.
    renderer->SetSharedMaterial(shared);
    h.Step(1, 0.1f);
    EXPECT_EQ(graphic->particleTexture, texture);
    EXPECT_EQ(graphic->mainTexture(), texture);
    ASSERT_NE(renderer->SharedMaterial(), nullptr);
    EXPECT_EQ(renderer->SharedMaterial()->Shader, "Hidden");
    EXPECT_EQ(emitter->ScalingMode, engine::ParticleSystem::Scaling::Hierarchy);
    // Each frame advances the emitter on real time, whatever the game's speed.
    h.Engine().SetTimeScale(0);
    // At time scale 0 a scaled delta would add nothing. Two real frames of 0.25 s on top of the
    // first 0.1 s must give 0.6 s.
    h.Step(2, 0.25f);
    EXPECT_FLOAT_EQ(emitter->SimulatedSeconds(), 0.1f + 0.5f);
}

TEST(ParticleGraphicSetUp, WithoutAnEmitterItSwitchesItselfOff) {
    engine::CapturingLogSink log;
    testsupport::FrameHarness h;
    auto& graphic = h.Engine().CreateGameObject("Nothing").AddComponent<pryl::ParticleGraphic>();
    h.Step();
    EXPECT_FALSE(graphic.Enabled);
    EXPECT_TRUE(graphic.Mesh().empty());
}

// A particle's position is the quad's centre and its size the full edge, so (5, 5) with size 10
// covers 0 to 10 on both axes.
TEST_F(ParticleFixture, EachLiveParticleIsAQuadAroundItsPlace) {
    h.Step();
    EXPECT_TRUE(Corners().empty());  // none alive
    emitter->Particles = {At({5, 5, 0}, 0, 10)};
    EXPECT_EQ(Corners(), (std::vector<Vector3>{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}));
    const auto& mesh = graphic->Mesh();
    EXPECT_EQ(mesh[1].Uv0, (engine::Vector2{0, 1}));
    EXPECT_EQ(mesh[3].Uv0, (engine::Vector2{1, 0}));

    // Turned a quarter clockwise (the emitter's rotation), the corners turn with it.
    emitter->Particles = {At({5, 5, 0}, 90, 10)};
    const auto turned = Corners();
    const Vector3 expected[] = {{0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}};
    ASSERT_EQ(turned.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(turned[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(turned[i].y, expected[i].y, 1e-4) << i;
    }

    // Particles simulated in the world are placed in this object's space.
    go->LocalPosition = {100, 0, 0};
    emitter->SimulationSpace = engine::ParticleSystem::Space::World;
    emitter->Particles = {At({105, 5, 0}, 0, 10)};
    EXPECT_EQ(Corners(), (std::vector<Vector3>{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}));

    // The particle is still in the emitter's list; an inactive object draws none of it.
    go->SetActive(false);
    EXPECT_TRUE(Corners().empty());
}

TEST_F(ParticleFixture, NoMoreQuadsThanTheEmitterCanHold) {
    emitter->MaxParticles = 2;
    h.Step();
    emitter->Particles.assign(5, engine::Particle{});
    EXPECT_EQ(Corners().size(), 8u);
}

// The frame comes from the age, 1 - remaining / start, times the cycle count, of which only the
// fraction is kept. It is then spread over the whole sheet or one row. With 0.1 of 1 left, the age
// 0.9 * 8 frames = 7.2 gives frame 7, column 3 of row 1. Rectangles are left, bottom, right, top,
// and row 0 starts at v = 0.
TEST(ParticleSheetFrames, FrameFollowsTheParticlesLife) {
    using Sheet = engine::ParticleSystem::TextureSheet;
    using Anim = engine::ParticleSystem::SheetAnimation;
    struct Case {
        Sheet sheet;
        float remaining, start;
        engine::Vector4 rect;
    };
    const Case cases[] = {
        // half its life on a 4 × 2 sheet: frame 4, column 0 of row 1
        {{true, 4, 2, Anim::WholeSheet, 0, 1}, 0.5f, 1, {0, 0.5f, 0.25f, 1}},
        {{true, 4, 2, Anim::WholeSheet, 0, 1}, 1, 1, {0, 0, 0.25f, 0.5f}},          // just born
        {{true, 4, 2, Anim::WholeSheet, 0, 1}, 0.1f, 1, {0.75f, 0.5f, 1, 1}},       // frame 7
        {{true, 4, 2, Anim::WholeSheet, 0, 1}, 0, 1, {0, 0, 0.25f, 0.5f}},          // at its end the cycle wraps
        {{true, 4, 2, Anim::WholeSheet, 0, 2}, 0.25f, 1, {0, 0.5f, 0.25f, 1}},      // two cycles: 0.75 -> 0.5
        {{true, 4, 2, Anim::SingleRow, 1, 1}, 1.5f, 2, {0.25f, 0.5f, 0.5f, 1}},     // row 1, a quarter on: frame 5
        {{true, 4, 2, Anim::WholeSheet, 0, 1}, 0.5f, 0, {0, 0, 0.25f, 0.5f}},       // no life at all: no division
    };
    for (const auto& c : cases) {
        engine::Particle p;
        p.RemainingLifetime = c.remaining;
        p.StartLifetime = c.start;
        EXPECT_EQ(pryl::ParticleGraphic::SheetFrame(c.sheet, p), c.rect) << c.remaining << "/" << c.start;
    }
}

TEST_F(ParticleFixture, TextureRectangleComesFromTheSpriteOrTheSheet) {
    auto page = std::make_shared<engine::Texture>(engine::Texture{"Atlas", 100, 100});
    // The sprite covers x 50 to 100 and y 0 to 25 of a 100 by 100 page, hence u from 0.5 to 1 and
    // v from 0 to 0.25. Vertices 0 and 2 are the opposite corners that show both ends.
    graphic->particleSprite = std::make_shared<engine::Sprite>(engine::Sprite{"Star", page, {50, 0, 50, 25}});
    h.Step();
    EXPECT_EQ(graphic->mainTexture(), page);
    emitter->Particles = {At({0, 0, 0}, 0, 2)};
    graphic->RebuildMesh();
    EXPECT_EQ(graphic->Mesh()[0].Uv0, (engine::Vector2{0.5f, 0}));
    EXPECT_EQ(graphic->Mesh()[2].Uv0, (engine::Vector2{1, 0.25f}));
}

// The stencil setting goes onto a copy because a material can be shared by other graphics, which
// must not start testing the stencil. The copy is kept for as long as the base material stays the
// same, and a new base gets a new copy.
TEST(UIInvertMask, DrawsWithACopyThatPassesOnlyOutsideTheMask) {
    testsupport::FrameHarness h;
    auto& mask = h.Engine().CreateGameObject("Hole").AddComponent<pryl::UIInvertMask>();
    auto usual = std::make_shared<engine::Material>("UI/Default");
    mask.SetMaterial(usual);
    auto drawn = mask.MaterialForRendering();
    ASSERT_NE(drawn, usual);
    EXPECT_EQ(drawn->Shader, "UI/Default");
    EXPECT_EQ(drawn->GetFloat("_StencilComp"), 6.0f);
    EXPECT_FALSE(usual->HasFloat("_StencilComp"));
    EXPECT_EQ(mask.MaterialForRendering(), drawn);  // made once
    mask.SetMaterial(std::make_shared<engine::Material>("UI/Other"));
    EXPECT_EQ(mask.MaterialForRendering()->Shader, "UI/Other");
}

}  // namespace
