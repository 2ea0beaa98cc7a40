// Sound effects: missing clips, the sound manager's presence, and the
// per-clip repeat interval on the real-time clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "support/FrameHarness.h"
#include "widgets/SoundManager.h"

namespace {

using pryl::SoundManager;

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        SoundManager::AddClip("Unlock");
        SoundManager::AddClip("Tap");
    }
    ~SoundManagerTest() override { SoundManager::ClearClips(); }

    SoundManager& Add() { return Harness.Engine().CreateGameObject("Sound").AddComponent<SoundManager>(); }
    // Moves real time on without a frame.
    void At(double seconds) { Harness.Clock().Advance(seconds - Harness.Clock().RealtimeSinceStartup()); }

    engine::CapturingLogSink Log;
    testsupport::FrameHarness Harness;
};

TEST_F(SoundManagerTest, MissingClipWarnsAndPlaysNothing) {
    auto& sound = Add();
    SoundManager::PlaySound("Fanfare");
    EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, "Sound not found: Fanfare"));
    EXPECT_TRUE(sound.Played().empty());
}

TEST_F(SoundManagerTest, SameClipPlaysAgainOnlyAfterMoreThanTheRepeatInterval) {
    struct Request {
        double at;
        std::string clip;
        bool plays;
    };
    const std::vector<Request> requests = {
        {1.000, "Unlock", true},
        {1.030, "Unlock", false},
        {1.040, "Tap", true},     // other clips have their own interval
        {1.049, "Unlock", false}, // dropped requests do not move the last play
        {1.051, "Unlock", true},
        {1.090, "Unlock", false},
        {1.102, "Unlock", true},
    };
    auto& sound = Add();
    std::vector<std::string> expected;
    for (const auto& r : requests) {
        At(r.at);
        SoundManager::PlaySound(r.clip);
        if (r.plays) expected.push_back(r.clip);
        EXPECT_EQ(sound.Played(), expected) << r.clip << " at " << r.at;
    }
}

TEST_F(SoundManagerTest, NothingPlaysWithoutAnActiveSoundManager) {
    SoundManager::PlaySound("Unlock");  // none yet
    auto& sound = Add();
    sound.Enabled = false;
    SoundManager::PlaySound("Unlock");
    sound.Enabled = true;
    sound.gameObject().Active = false;
    SoundManager::PlaySound("Unlock");
    EXPECT_TRUE(sound.Played().empty());

    sound.gameObject().Active = true;
    SoundManager::PlaySound("Unlock");
    EXPECT_EQ(sound.Played(), (std::vector<std::string>{"Unlock"}))
        << "requests while inactive did not start the interval";
    EXPECT_FALSE(Log.Contains("Sound not found"));

    Harness.Engine().Destroy(sound.gameObject());
    EXPECT_EQ(SoundManager::Instance(), nullptr);
}

}  // namespace
