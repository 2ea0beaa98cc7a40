// Sound effects and music: the per-clip throttle on enabled real time, shared
// by every manager of the run; music switched by a bound flag and an item's
// bundle; commands that sound after they act.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Toggle.h"
#include "engine/binding/Command.h"
#include "engine/binding/ContextHolder.h"
#include "engine/binding/Property.h"
#include "support/BundleShelf.h"
#include "support/FrameHarness.h"
#include "widgets/AudioSourceClipSetter.h"
#include "widgets/AudioSourceEnabledSetter.h"
#include "widgets/ButtonClickCommand.h"
#include "widgets/MusicManager.h"
#include "widgets/RightClickCommand.h"
#include "widgets/SoundManager.h"
#include "widgets/ToggleCommand.h"

namespace {

using engine::binding::Binding;
using pryl::SoundManager;
using ::testing::ElementsAre;

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        for (const char* clip : {"ButtonClick", "Fail", "Unlock"}) engine::Resources::AddAudioClip(clip);
    }
    ~SoundManagerTest() override {
        engine::Resources::Clear();
        SoundManager::ResetTimers();
    }

    SoundManager& Add(const std::string& name = "Sound") {
        auto& go = h.Engine().CreateGameObject(name);
        go.AddComponent<engine::AudioSource>();
        auto& sound = go.AddComponent<SoundManager>();
        h.Step(1, 0.001f);  // its source is taken at Start
        return sound;
    }

    engine::CapturingLogSink log;
    testsupport::FrameHarness h;
};

TEST_F(SoundManagerTest, TheSameClipSoundsAtMostOncePerIntervalOfRealTime) {
    struct Step {
        float frame;  // seconds of the frame before the request
        const char* clip;
        bool sounds;
    };
    const Step steps[] = {
        {0.01f, "ButtonClick", true},
        {0.03f, "ButtonClick", false},  // 0.03 s after
        {0.00f, "Fail", true},          // another clip, the same frame
        {0.03f, "ButtonClick", true},   // 0.06 s after the first play
        {0.05f, "ButtonClick", false},  // exactly 0.05 s: not more than it
        {0.001f, "ButtonClick", true},
    };
    auto& sound = Add();
    h.Engine().SetTimeScale(0.1f);  // game time is slowed; the throttle counts real time
    std::vector<std::string> expected;
    for (const auto& s : steps) {
        if (s.frame > 0) h.Step(1, s.frame);
        SoundManager::PlaySound(s.clip);
        if (s.sounds) expected.push_back(s.clip);
        EXPECT_EQ(sound.Played(), expected) << s.clip << " after " << s.frame;
    }
}

TEST_F(SoundManagerTest, ThrottleCountsOnlyEnabledTimeAcrossManagers) {
    auto& first = Add("First");
    SoundManager::PlaySound("Unlock");
    first.Enabled = false;
    SoundManager::PlaySound("Unlock");  // switched off: nothing, no timer reset
    h.Step(10, 0.1f);                   // a second with the sound off does not count
    first.Enabled = true;
    SoundManager::PlaySound("Unlock");
    EXPECT_THAT(first.Played(), ElementsAre("Unlock")) << "only 0 s of enabled time since the play";

    h.Engine().Destroy(first.gameObject());
    auto& second = Add("Second");  // a new manager keeps the run's timers
    SoundManager::PlaySound("Unlock");
    EXPECT_TRUE(second.Played().empty()) << "0.001 s of enabled time since the first manager played it";
    h.Step(1, 0.06f);
    SoundManager::PlaySound("Unlock");
    EXPECT_THAT(second.Played(), ElementsAre("Unlock"));

    auto& third = Add("Third");  // two live managers count a frame once
    h.Step(1, 0.03f);
    SoundManager::PlaySound("Unlock");
    EXPECT_TRUE(third.Played().empty()) << "0.031 s, not twice that";
}

TEST_F(SoundManagerTest, WhatCannotPlayIsReportedOrLeftSilent) {
    SoundManager::PlaySound("ButtonClick");  // no manager yet: silent
    SoundManager::PlaySound("Fanfare");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sound not found: Fanfare"));
    // A missing clip is told once, however often it is asked for.
    SoundManager::PlaySound("Fanfare");
    EXPECT_EQ(log.Count("Sound not found: Fanfare"), 1u);

    auto& go = h.Engine().CreateGameObject("Early");
    go.AddComponent<engine::AudioSource>();
    auto& early = go.AddComponent<SoundManager>();
    SoundManager::PlaySound("Fail");  // before Start: no source, but the timer is reset
    h.Step(1, 0.01f);
    SoundManager::PlaySound("Fail");
    EXPECT_TRUE(early.Played().empty());
    EXPECT_EQ(SoundManager::Instance(), &early);
}

TEST_F(SoundManagerTest, MusicFollowsItsFlagWithoutRestarting) {
    auto& go = h.Engine().CreateGameObject("Music");
    auto& source = go.AddComponent<engine::AudioSource>();
    auto& setter = go.AddComponent<pryl::AudioSourceEnabledSetter>();
    setter.Music = engine::MakeAudioClip("Theme");
    for (bool on : {true, true, false, false, true}) setter.Bind(Binding::Value(on));
    EXPECT_THAT(source.Played(), ElementsAre("play Theme", "stop", "play Theme"));

    auto& silent = h.Engine().CreateGameObject("NoMusic").AddComponent<pryl::AudioSourceEnabledSetter>();
    auto& other = silent.gameObject().AddComponent<engine::AudioSource>();
    silent.Bind(Binding::Value(true));
    EXPECT_TRUE(other.Played().empty()) << "no Music set";
}

TEST_F(SoundManagerTest, AnItemPlaysTheMusicOfItsBundle) {
    testsupport::BundleShelf shelf(h);
    shelf.Load("Items", R"({"assets":[{"path":"Assets/Items/Ship/Music.wav","type":"audio"},)"
                        R"({"path":"Assets/Items/Cart/Music.mp3","type":"audio"},)"
                        R"({"path":"Assets/Items/Cart/Music.wav","type":"audio"}]})");
    auto& go = h.Engine().CreateGameObject("ItemMusic");
    auto& source = go.AddComponent<engine::AudioSource>();
    auto& setter = go.AddComponent<pryl::AudioSourceClipSetter>();
    for (const char* item : {"Ship", "Ship", "Nothing", "Cart"}) setter.Bind(Binding::Value(std::string(item)));
    EXPECT_THAT(source.Played(), ElementsAre("play Assets/Items/Ship/Music.wav", "play Assets/Items/Cart/Music.mp3"));
    EXPECT_TRUE(source.IsPlaying());
}

struct Panel : engine::binding::Context {
    std::vector<std::string>* log;
    explicit Panel(std::vector<std::string>* l) : log(l) {}
    engine::binding::Command Upgrade{this, "Upgrade", [this] { log->push_back("Upgrade"); }};
};

TEST_F(SoundManagerTest, CommandsRunTheirActionThenClick) {
    auto& sound = Add();
    std::vector<std::string> order;
    auto panel = std::make_shared<Panel>(&order);
    auto& view = h.Engine().CreateGameObject("Panel");
    view.AddComponent<engine::binding::ContextHolder>().SetContext(panel);

    auto& buttonObject = h.Engine().CreateGameObject("Button", &view);
    auto& button = buttonObject.AddComponent<engine::Button>();
    buttonObject.AddComponent<pryl::ButtonClickCommand>().Data = Binding::At("Upgrade");
    buttonObject.AddComponent<pryl::RightClickCommand>().Data = Binding::At("Upgrade");
    auto& toggleObject = h.Engine().CreateGameObject("Toggle", &view);
    auto& toggle = toggleObject.AddComponent<engine::Toggle>();
    toggleObject.AddComponent<pryl::ToggleCommand>().Data = Binding::At("Upgrade");
    h.Step();

    auto clicked = [&] {
        order.push_back("clicks " + std::to_string(sound.Played().size()));
        h.Step(1, 0.06f);
    };
    button.Click();  // the left click: the button command only
    clicked();
    button.Click(engine::PointerButton::Right);  // the right-click command only
    clicked();
    toggle.SetIsOn(true);
    clicked();
    toggle.SetIsOn(false);  // nothing
    clicked();
    EXPECT_THAT(order, ElementsAre("Upgrade", "clicks 1", "Upgrade", "clicks 2", "Upgrade", "clicks 3", "clicks 3"));
}

}  // namespace
