// The bonus registry: cumulative multipliers through the cache, forwarding to
// the handler of a type, boost ends and the overview.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/OrderedMap.h"
#include "framework/AchievementHandler.h"
#include "framework/BonusManager.h"
#include "framework/KeyNotFoundError.h"
#include "framework/MainThreadDispatcher.h"

namespace {

using pryl::AchievementDefinition;
using pryl::BonusType;

// A handler keeps the address of the constant it is built with, so these live at namespace scope
// and outlast the managers the tests build.
const BonusType Speed{"Speed"};
const BonusType Money{"Money"};
const BonusType Premium{"Premium"};
const BonusType Medals{"Medals"};
const BonusType Trophies{"Trophies"};

// Answers what the test sets, and counts the questions.
class FakeHandler : public pryl::BonusHandler {
public:
    // Stores only the address of t, so the argument has to outlive the handler and can't be a
    // temporary. The same remaining time is answered for whatever sub-type is asked.
    explicit FakeHandler(const BonusType& t, double remaining = -1) : remaining(remaining) { type = &t; }

    // One map answers both kinds of question, and a key that isn't set gives 1.0, which leaves a
    // product unchanged.
    engine::OrderedMap<std::string, double> Factors;  // by resource and by sub-type
    std::vector<std::string> Supported;               // empty: every resource
    double remaining;
    // Decides whether UpdateBonusEffect also calls EffectChanged, so a test can tell an update
    // that changes an effect from one that doesn't.
    bool changesOnUpdate = false;
    // Raised only by GetMultiplierByResource; questions by sub-type aren't counted.
    int Questions = 0;
    int Inits = 0;
    std::vector<std::string> Updated;

    double GetRemainingBonusTime(const std::string&) override { return remaining; }
    void Init() override { ++Inits; }
    void UpdateBonusEffect(const std::string& sub) override {
        Updated.push_back(sub);
        if (changesOnUpdate) EffectChanged();
    }
    double GetMultiplierByResource(const std::string& resource) override {
        ++Questions;
        return Factors.Get(resource, 1.0);
    }
    double GetMultiplierBySubtype(const std::string& sub) override { return Factors.Get(sub, 1.0); }
    // With Supported left empty the loop has nothing to reject, so a plain FakeHandler takes part
    // in every resource's overview.
    bool HandlerSupportsResource(const std::string& resource) override {
        if (Supported.empty()) return true;
        for (auto& s : Supported)
            if (s == resource) return true;
        return false;
    }
};

// Measures nothing; its records' stages are set by the test.
class StageHandler : public pryl::AchievementHandler {
public:
    // type is an inherited member, so it can't stand in the initializer list and is set in the
    // body. As in FakeHandler, only the address is kept.
    StageHandler(const BonusType& t, AchievementList list) : AchievementHandler(std::move(list), nullptr) {
        type = &t;
    }
    // Left empty on purpose: an update can't move the stages that the test has written into the
    // definitions.
    void UpdateBonusEffect(const std::string&) override {}
};

// Builds a definition with one row of resource amounts per effect value: {1.5, 2.0} gives the
// amounts {{1.0}, {1.0}}. values is copied, not moved, because its size is read again for those
// rows.
std::shared_ptr<AchievementDefinition> Achievement(std::string sub, std::string effect, std::vector<double> values) {
    auto a = std::make_shared<AchievementDefinition>();
    a->SubType = std::move(sub);
    a->EffectType = std::move(effect);
    a->EffectValues = values;
    a->ResourceAmounts = std::vector<std::vector<double>>(values.size(), std::vector<double>{1.0});
    return a;
}

class TestBonusManager : public pryl::BonusManager {
public:
    // Builds the handler, hands its ownership to the manager and returns a reference for the test
    // to adjust it later.
    template <class H, class... Args>
    H& Add(const BonusType& t, Args&&... args) {
        auto h = std::make_unique<H>(t, std::forward<Args>(args)...);
        // Must be taken before the move, which empties h. The handler itself stays where it is on
        // the heap, so the reference holds as long as the manager keeps it.
        H& ref = *h;
        RegisterHandler(t, std::move(h));
        return ref;
    }
};

class BonusManagerTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the static dispatcher is emptied while
    // Manager and Log still exist, and nothing queued reaches the next test.
    ~BonusManagerTest() override { pryl::MainThreadDispatcher::Clear(); }
    TestBonusManager Manager;
    engine::CapturingLogSink Log;
};

TEST_F(BonusManagerTest, CumulativeMultiplierIsTheProductAndStaysCachedUntilInvalidated) {
    auto& speed = Manager.Add<FakeHandler>(Speed);
    auto& money = Manager.Add<FakeHandler>(Money);
    speed.Factors.Set("Gold", 2.0);
    money.Factors.Set("Gold", 1.5);

    EXPECT_DOUBLE_EQ(Manager.GetCumulativeBonusMultiplier("Gold"), 3.0);
    // Changes the factor without telling the manager. The old product 2.0 x 1.5 has to come back,
    // and the question count has to stay at 1.
    speed.Factors.Set("Gold", 10.0);
    EXPECT_DOUBLE_EQ(Manager.GetCumulativeBonusMultiplier("Gold"), 3.0);
    EXPECT_EQ(speed.Questions, 1) << "a cached resource asks no handler";
    EXPECT_DOUBLE_EQ(Manager.GetCumulativeBonusMultiplier("Wood"), 1.0) << "each resource has its own entry";

    // Only now is the new factor seen: 10.0 x 1.5 = 15.0.
    Manager.InvalidateCache();
    EXPECT_DOUBLE_EQ(Manager.GetCumulativeBonusMultiplier("Gold"), 15.0);
}

TEST_F(BonusManagerTest, ListOfResourcesMultipliesTheirCumulativeValues) {
    auto& speed = Manager.Add<FakeHandler>(Speed);
    Manager.Add<FakeHandler>(Money).Factors.Set("Gold", 3.0);
    speed.Factors.Set("Gold", 2.0);
    speed.Factors.Set("Gems", 5.0);

    // Gold is 2.0 x 3.0 = 6.0 and Gems is 5.0 x 1.0, as Money has no factor for it; together 30.0.
    // The empty list gives the neutral 1.0.
    EXPECT_DOUBLE_EQ(Manager.GetCumulativeBonusMultiplier(std::vector<std::string>{"Gold", "Gems"}), 30.0);
    EXPECT_DOUBLE_EQ(Manager.GetCumulativeBonusMultiplier(std::vector<std::string>{}), 1.0);
    speed.Factors.Set("Gems", 7.0);
    EXPECT_DOUBLE_EQ(Manager.GetCumulativeBonusMultiplier(std::vector<std::string>{"Gems"}), 5.0)
        << "the list form goes through the same cache";
}

TEST_F(BonusManagerTest, CacheIsDroppedWhenAnUpdateChangesEffectsOrAHandlerIsRegistered) {
    auto& speed = Manager.Add<FakeHandler>(Speed);
    speed.Factors.Set("Gold", 2.0);
    EXPECT_DOUBLE_EQ(Manager.GetCumulativeBonusMultiplier("Gold"), 2.0);

    // The new factor stays unseen through the first update, because the handler didn't report a
    // change with EffectChanged.
    speed.Factors.Set("Gold", 4.0);
    Manager.UpdateBonus(Speed, "x");
    EXPECT_DOUBLE_EQ(Manager.GetCumulativeBonusMultiplier("Gold"), 2.0) << "an update that changed nothing";

    speed.changesOnUpdate = true;
    Manager.UpdateBonus(Speed, "x");
    EXPECT_DOUBLE_EQ(Manager.GetCumulativeBonusMultiplier("Gold"), 4.0);
    EXPECT_EQ(speed.Updated, (std::vector<std::string>{"x", "x"}));

    // Registration itself drops the cached 4.0; the factor is set just after it and before the
    // next question, so the result is 4.0 x 3.0 = 12.0.
    Manager.Add<FakeHandler>(Money).Factors.Set("Gold", 3.0);
    EXPECT_DOUBLE_EQ(Manager.GetCumulativeBonusMultiplier("Gold"), 12.0);
}

TEST_F(BonusManagerTest, NonFiniteFactorCountsAsOneWithAWarning) {
    // Infinity and NaN would each spread through the whole product. Counted as 1.0, they leave 1 x
    // 2 x 1 = 2.0, and the valid factor between them still applies.
    Manager.Add<FakeHandler>(Speed).Factors.Set("Gold", std::numeric_limits<double>::infinity());
    Manager.Add<FakeHandler>(Money).Factors.Set("Gold", 2.0);
    Manager.Add<FakeHandler>(Premium).Factors.Set("Gold", std::nan(""));

    EXPECT_DOUBLE_EQ(Manager.GetCumulativeBonusMultiplier("Gold"), 2.0);
    EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, "Bonus Speed gave no finite multiplier for Gold"));
    EXPECT_TRUE(Log.Contains(engine::LogLevel::Warning, "Bonus Premium gave no finite multiplier for Gold"));
}

// The second argument, 150, is both the fallback and the upper limit: {-1, 0, 0} has no positive
// time and gives 150, and {200, 400} also gives 150. A NaN is skipped wherever it stands, so {NaN,
// 12} gives 12.
TEST_F(BonusManagerTest, TimeToNextBoostEndIsTheSmallestPositiveRemainingTime) {
    struct Case {
        std::vector<double> remaining;
        double expected;
    };
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {{40, -1, 0}, 40},  {{-1, 0, 0}, 150}, {{}, 150},           {{30, 20, 90}, 20},
        {{200, 400}, 150},  {{nan, 12}, 12},   {{0.5, -3}, 0.5},
    };
    for (const auto& c : cases) {
        TestBonusManager manager;
        // Static because the handlers keep the addresses: a plain local array declared after
        // manager would be destroyed before it. Four types are enough, as no case has more than
        // three times.
        static const BonusType types[] = {BonusType{"A"}, BonusType{"B"}, BonusType{"C"}, BonusType{"D"}};
        for (size_t i = 0; i < c.remaining.size(); ++i) manager.Add<FakeHandler>(types[i], c.remaining[i]);
        // c refers to the element inside the vector, so subtracting the start of the data gives
        // the index of the failing case.
        EXPECT_DOUBLE_EQ(manager.TimeToNextBoostEnd(1000, 150), c.expected) << "case " << &c - cases.data();
    }
}

TEST_F(BonusManagerTest, ForwardingReachesTheHandlerOfTheTypeAndFailsForAnUnregisteredOne) {
    auto& speed = Manager.Add<FakeHandler>(Speed, 42.0);
    speed.Factors.Set("Mill", 2.5);
    // A second handler with other values for the same key shows that the answers below come from
    // the handler of the type asked for.
    Manager.Add<FakeHandler>(Money, 7.0).Factors.Set("Mill", 9.0);

    EXPECT_DOUBLE_EQ(Manager.GetBonusMultiplier(Speed, "Mill"), 2.5);
    EXPECT_DOUBLE_EQ(Manager.GetBonusMultiplierForTime(Speed, "Mill", 123.0), 2.5);
    EXPECT_DOUBLE_EQ(Manager.GetRemainingBonusTime(Speed, "Mill"), 42.0);

    // Has the same name as Speed but another address, so the lookup must fail.
    const BonusType lookalike{"Speed"};
    EXPECT_THROW(Manager.GetBonusMultiplier(lookalike, "Mill"), pryl::KeyNotFoundError)
        << "types are found by identity, not by name";
    EXPECT_THROW(Manager.GetRemainingBonusTime(Premium, "Mill"), pryl::KeyNotFoundError);
    EXPECT_THROW(Manager.GetBonusMultiplierForTime(Premium, "Mill", 0), pryl::KeyNotFoundError);
    EXPECT_THROW(Manager.UpdateBonus(Premium, ""), pryl::KeyNotFoundError);
    EXPECT_DOUBLE_EQ(Manager.GetCumulativeBonusMultiplier("Mill"), 22.5) << "the walks use registered handlers only";
}

TEST_F(BonusManagerTest, OverviewFoldsAchievementsIntoOneEntryAndListsSupportingHandlers) {
    auto medal = Achievement("m", "Gold", {1.5, 2.0});
    auto trophy = Achievement("t", "Gold", {3.0});
    auto woodMedal = Achievement("w", "Wood", {4.0});
    auto& speed = Manager.Add<FakeHandler>(Speed);
    Manager.Add<StageHandler>(Medals, StageHandler::AchievementList{medal, woodMedal});
    auto& premium = Manager.Add<FakeHandler>(Premium);
    Manager.Add<StageHandler>(Trophies, StageHandler::AchievementList{trophy});
    // Runs before the stages are set, so nothing that initialisation does to them can decide the
    // result.
    Manager.InitBonusHandlers();
    // Stage 1 selects the second effect value, 2.0. With the trophy's first value, 3.0, the Gold
    // achievements multiply to 6.0; the Wood medal has another effect type and stays out of that
    // product.
    medal->CurrentStage = 1;
    trophy->CurrentStage = 0;
    woodMedal->CurrentStage = 0;
    speed.Factors.Set("Gold", 1.25);
    // Premium has a factor for Gold but doesn't support it, so the 9.0 must not show up in the
    // overview.
    premium.Supported = {"Gems"};
    premium.Factors.Set("Gold", 9.0);

    auto overview = Manager.GetMultipliersForOverview("Gold");
    ASSERT_EQ(overview.Keys(), (std::vector<std::string>{"Speed", "Achievements"}));
    EXPECT_DOUBLE_EQ(overview.At("Speed"), 1.25);
    EXPECT_DOUBLE_EQ(overview.At("Achievements"), 6.0);

    // This list isn't filtered by resource: the Wood medal is included, and the order follows the
    // registration of the handlers and then each handler's own list.
    auto all = Manager.GetAchievementsForOverview();
    EXPECT_EQ(all, (std::vector<std::shared_ptr<AchievementDefinition>>{medal, woodMedal, trophy}));
}

}  // namespace
