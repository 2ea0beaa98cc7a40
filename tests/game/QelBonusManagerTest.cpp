// The game's bonus manager: every kind registered in its place, a fresh save
// gives no bonus, and the saved boost timers run down in the mode the remote
// flag selects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/MainThreadDispatcher.h"
#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "game/QelGameSave.h"
#include "support/FrameHarness.h"
#include "widgets/SoundManager.h"

namespace {

using qel::QelBonusManager;
using qel::QelBonusType;

// Settings, dispatcher queue, asset root and definitions are reached through static calls and so
// are shared by the tests of the process. The constructor clears what an earlier test may have
// left, and the destructor takes back what this one set.
class QelBonusManagerTest : public ::testing::Test {
protected:
    QelBonusManagerTest() {
        engine::Settings::Main().DeleteKey("GlobalSpeedBoost");
        pryl::MainThreadDispatcher::Clear();
        // The root has to be set before Load reads the tables from it.
        engine::Assets::SetRoot(std::string(QEL_TEST_DATA) + "/tables");
        // Load returns an error or nothing. EXPECT is used because ASSERT returns from the
        // function, which a constructor does not allow.
        EXPECT_EQ(qel::Definitions::Load(), std::nullopt);
    }
    ~QelBonusManagerTest() override {
        pryl::MainThreadDispatcher::Clear();
        qel::Definitions::Clear();
        engine::Assets::ClearOverrides();
        engine::Assets::SetRoot({});
    }

    // The configuration of one boost mode, live while the result lives.
    static std::unique_ptr<pryl::Constants> Mode(bool global) {
        // The override must be in place before Constants is built under the same name. It stays
        // registered after the result is gone; the next call replaces it and the destructor of the
        // fixture removes it.
        engine::Assets::Override("BonusModeConsts", std::string(R"({"GlobalSpeedBoost": )") +
                                                        (global ? "true" : "false") + "}");
        return std::make_unique<pryl::Constants>("BonusModeConsts");
    }
    // The three timers start from one value, so a difference afterwards shows which of them the
    // manager has moved.
    void Timers(double each) {
        Save.GlobalSpeedBoostTimer.Set("World0", each);
        Save.Bonus.TransportRouteBoostTimer.Set("World0_Route0", each);
        Save.Bonus.BuildingBoostTimer.Set("World0_Region0_Lumberjack", each);
    }
    double Global() const { return Save.GlobalSpeedBoostTimer.At("World0"); }
    double Route() const { return Save.Bonus.TransportRouteBoostTimer.At("World0_Route0"); }
    double Building() const { return Save.Bonus.BuildingBoostTimer.At("World0_Region0_Lumberjack"); }

    engine::CapturingLogSink Log;
    qel::QelGameSave Save;
};

TEST_F(QelBonusManagerTest, FreshSaveGivesNoBonus) {
    auto constants = Mode(false);
    QelBonusManager manager(nullptr, &Save);
    for (const QelBonusType* type : QelBonusType::All()) {
        ASSERT_NE(manager.FindHandler(*type), nullptr) << type->Value();
        // Compares addresses: the handler must point to the very type object that All() lists, not
        // to an equal one.
        EXPECT_EQ(manager.FindHandler(*type)->GetBonusType(), type) << type->Value();
        // Worlds, currencies and a route are given to every kind, including kinds they do not fit.
        // Such a subject must yield the neutral factor 1, because a 0 would wipe out any product
        // it goes into.
        for (const char* subject : {"World0", "Money", "EventMoney", "World0_Route0"}) {
            EXPECT_DOUBLE_EQ(manager.GetBonusMultiplier(*type, subject), 1.0) << type->Value() << " " << subject;
            EXPECT_LE(manager.GetRemainingBonusTime(*type, subject), 0.0) << type->Value() << " " << subject;
        }
        EXPECT_NO_THROW(manager.UpdateBonus(*type, "")) << type->Value();
    }
    EXPECT_DOUBLE_EQ(manager.GetCumulativeBonusMultiplier("Money"), 1.0);
    EXPECT_DOUBLE_EQ(manager.GetCumulativeBonusMultiplier("EventMoney"), 1.0);
    // With no boost running, the second argument comes back unchanged as the time to the next end.
    EXPECT_DOUBLE_EQ(manager.TimeToNextBoostEnd(0, 150), 150);

    auto listed = manager.GetAchievementsForOverview();
    EXPECT_EQ(listed.size(), qel::Definitions::ACHIEVEMENTS.size()) << "the tables' achievements are listed";
    for (const auto& a : listed) EXPECT_EQ(a->CurrentStage, -1) << "measured, and nothing reached";
    for (const auto& [source, factor] : manager.GetMultipliersForOverview("Money"))
        EXPECT_DOUBLE_EQ(factor, 1.0) << source;
    // The fixture emptied the queue beforehand, so anything in it now would have come from this
    // manager.
    EXPECT_EQ(pryl::MainThreadDispatcher::Queued(), 0u) << "nothing is reported";
}

TEST_F(QelBonusManagerTest, TimersRunDownOnlyInTheSelectedMode) {
    struct Case {
        bool global;
        double start, step;
        double globalLeft, routeLeft, buildingLeft;
    };
    // In the first row the world timer goes from 30 to 20 and the other two stay at 30; the second
    // row is the reverse. In the third, 0.5 - 1 would be -0.5 and is held at 0.
    const std::vector<Case> cases = {
        {true, 30, 10, 20, 30, 30},
        {false, 30, 10, 30, 20, 20},
        {true, 0.5, 1, 0, 0.5, 0.5},   // never below 0
        {false, 0.5, 1, 0.5, 0, 0},
        {false, 0, 5, 0, 0, 0},
        {false, 30, -5, 30, 30, 30},   // a step back gives no time back
    };
    for (const auto& c : cases) {
        // Must stay in a local: the mode counts only while this object lives. Declared before the
        // manager, it is also destroyed after it at the end of each round.
        auto constants = Mode(c.global);
        QelBonusManager manager(nullptr, &Save);
        // Overwrites what the former case left in the save, which all rounds share.
        Timers(c.start);
        manager.Update(c.step);
        EXPECT_DOUBLE_EQ(Global(), c.globalLeft) << "case " << &c - cases.data();
        EXPECT_DOUBLE_EQ(Route(), c.routeLeft) << "case " << &c - cases.data();
        EXPECT_DOUBLE_EQ(Building(), c.buildingLeft) << "case " << &c - cases.data();
    }
}

TEST_F(QelBonusManagerTest, SwitchingTheModeLetsTheOtherTimersRunFromWhereTheyStood) {
    Timers(30);
    {
        // The block ends the first manager and its configuration before the second mode is set up;
        // the save outlives both and carries the timers over.
        auto constants = Mode(true);
        QelBonusManager manager(nullptr, &Save);
        manager.UpdateTimers(12);
        EXPECT_TRUE(QelBonusManager::GlobalSpeedBoostMode());
    }
    auto constants = Mode(false);
    QelBonusManager manager(nullptr, &Save);
    manager.UpdateTimers(12);
    EXPECT_FALSE(QelBonusManager::GlobalSpeedBoostMode());
    // Each timer has lost 12 exactly once, 30 - 12 = 18. A timer that ran in both modes would
    // stand at 6.
    EXPECT_DOUBLE_EQ(Global(), 18);
    EXPECT_DOUBLE_EQ(Building(), 18);
    EXPECT_DOUBLE_EQ(Route(), 18);
}

TEST_F(QelBonusManagerTest, ReachedAchievementPlaysUnlockAndIsAnnounced) {
    auto constants = Mode(false);
    testsupport::FrameHarness harness;
    auto& soundObject = harness.Engine().CreateGameObject("Sound");
    soundObject.AddComponent<engine::AudioSource>();
    auto& sound = soundObject.AddComponent<pryl::SoundManager>();
    harness.Step();
    engine::Resources::AddAudioClip("Unlock");
    QelBonusManager manager(nullptr, &Save);
    std::vector<std::shared_ptr<pryl::AchievementDefinition>> announced;
    // The lambda writes to `announced` by reference, so the list is declared before the connection
    // and outlives it.
    auto connection = manager.AchievementReached.Connect(
        [&](const std::shared_ptr<pryl::AchievementDefinition>& a) { announced.push_back(a); });

    auto achievement = qel::Definitions::ACHIEVEMENTS.front();
    // The callback is called directly, without reaching a stage first, so the test covers the
    // reaction alone: one sound and one announcement.
    manager.onAchievementUnlockedCallback(achievement);
    // The clip and the sound timers are shared state and are put back here. The record read below
    // belongs to the sound component and is not lost with them.
    engine::Resources::Clear();
    pryl::SoundManager::ResetTimers();
    EXPECT_EQ(sound.Played(), (std::vector<std::string>{"Unlock"}));
    EXPECT_EQ(announced, (std::vector<std::shared_ptr<pryl::AchievementDefinition>>{achievement}));
}

// A replaced kind keeps its position and is initialised (tests put in
// boosts of their own this way).
TEST_F(QelBonusManagerTest, ReplacedHandlerTakesThePlaceOfItsKind) {
    // Gives World0 a factor of 3 and 40 seconds left, and every other subject neutral values, so a
    // result of 3 can come only from this handler.
    struct SpeedBoost : pryl::BonusHandler {
        explicit SpeedBoost(const QelBonusType& t) { type = &t; }
        int Inits = 0;
        double GetRemainingBonusTime(const std::string& world) override { return world == "World0" ? 40 : 0; }
        void Init() override { ++Inits; }
        void UpdateBonusEffect(const std::string&) override {}
        double GetMultiplierByResource(const std::string&) override { return 1.0; }
        double GetMultiplierBySubtype(const std::string& world) override { return world == "World0" ? 3.0 : 1.0; }
    };
    auto constants = Mode(true);
    QelBonusManager manager(nullptr, &Save);
    auto boost = std::make_unique<SpeedBoost>(QelBonusType::GlobalSpeedBoost);
    // Taken before the move, after which `boost` is empty. The manager owns the handler from then
    // on, so this pointer is good only while the manager keeps it.
    auto* installed = boost.get();
    manager.ReplaceHandler(QelBonusType::GlobalSpeedBoost, std::move(boost));

    EXPECT_EQ(installed->Inits, 1);
    EXPECT_EQ(manager.FindHandler(QelBonusType::GlobalSpeedBoost), installed);
    EXPECT_DOUBLE_EQ(manager.GetBonusMultiplier(QelBonusType::GlobalSpeedBoost, "World0"), 3.0);
    EXPECT_DOUBLE_EQ(manager.GetRemainingBonusTime(QelBonusType::GlobalSpeedBoost, "World0"), 40);
    // The second place is the point here: a handler that was appended instead of exchanged would
    // come last, after Prestige.
    EXPECT_EQ(manager.GetMultipliersForOverview("World0").Keys(),
              (std::vector<std::string>{"Achievements", "GlobalSpeedBoost", "PremiumMultiplier", "Prestige"}));
}

}  // namespace
