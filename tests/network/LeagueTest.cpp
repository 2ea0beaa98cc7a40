// Leagues: the answers computed from the held user, the campaign list and the
// UTC clock, and the three operations against the stand-in back end, with a
// reward granted once however often it is asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FakeKazBackend.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/CampaignTransactionDefinitionManager.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/SerializationHelper.h"
#include "network/KazDataProvider.h"
#include "network/KazLeagueManager.h"
#include "network/KazManagerImpl.h"
#include "framework/kaz/KazTrackingEvent.h"
#include "support/LoopbackServer.h"
#include "support/StartupHarness.h"

namespace {

using namespace std::chrono_literals;
using kaz::KazLeagueManager;

// Used as the key in the user's standings and as the id registered with the platform. The two must
// agree, or the league manager would not find the player's standing.
constexpr const char* LeagueGameUser = "47651";

// The objective counts executions of transactions tagged "Boost". Of the definitions below just
// Boost1 has that tag, which is what separates a scoring execution from one that does not score.
const char* Objectives = R"([{"objectiveId":"Boosts","locaReference":"LeagueBoosts","leaguetype":"sum",
                              "scoreForTags":{"Boost":10}}])";
// Tier 0 has two placements, worth 300 and 200, and tier 1 exists but is empty. The lookup test
// needs this shape to reach its separate messages for an unknown tier, a tier without rewards and
// an unknown placement.
const char* Groups = R"([{"game":"qel","groupsize":20,"reward1Transaction":"LeagueTrophies",
                          "reward2Transaction":"Premium","tierRewards":[[{"reward1Amount":300,"increase":true},
                          {"reward1Amount":200}],[]]}])";
// The costs are all zero, so the tests can execute transactions without first giving the player
// any Gem. A reward is matched by name against these definitions, so "Premium" and
// "LeagueTrophies" can be granted here and "NoSuchReward" cannot.
const char* LeagueDefinitions = R"({"Gem": {}, "Premium": {"Cost": {"Type": "Gem", "Amount": 0}},
    "LeagueTrophies": {"Cost": {"Type": "Gem", "Amount": 0}, "Properties": {"LeagueResult": ""}},
    "Boost1": {"Cost": {"Type": "Gem", "Amount": 0}, "Tags": ["Boost"]}})";

// Uses one text for both campaign ids, which is enough to tell seasons apart. Start and end are
// absolute times in seconds; the tests pass them relative to Now().
std::shared_ptr<kaz::KazCampaign> League(const std::string& hash, int season, std::int64_t start, std::int64_t end,
                                         const std::string& objective = "Boosts") {
    auto campaign = std::make_shared<kaz::KazCampaign>();
    campaign->campaignHashId = hash;
    campaign->campaignid = hash;
    campaign->campaignType = "League";
    campaign->startTime = start;
    campaign->endTime = end;
    campaign->league = std::make_shared<kaz::KazLeagueCampaign>();
    campaign->league->objectiveId = objective;
    campaign->league->seasonIdx = season;
    return campaign;
}

// A network whose user and campaigns the test sets.
class DrivenNetwork : public kaz::KazManager {
public:
    // Sets the user and the ready flag directly, without a login and without raising a signal. A
    // null user is allowed and gives a network that is ready but has nobody logged in.
    void Hold(std::shared_ptr<kaz::KazUser> user) {
        kazUser = std::move(user);
        kazIsReady = true;
    }
    // Puts a new list in place on each call instead of changing the old one, so a pointer taken
    // from Campaigns() before the call does not show the new campaigns.
    void SetCampaigns(CampaignList list) { campaigns = std::make_shared<CampaignList>(std::move(list)); }
};

// A user whose standing for the game user has the given tier and season, and
// a league when leagueHash is given.
std::shared_ptr<kaz::KazUser> Standing(std::optional<std::string> leagueHash, int tier, int lastSeason) {
    auto user = std::make_shared<kaz::KazUser>();
    user->id = "kaz-1";
    kaz::KazLeagueGeneral general;
    general.tier = tier;
    general.lastPlayedSeason = lastSeason;
    // Without a hash currentLeague stays unset, which the league manager reads as not joined. Tier
    // and last season are still there, as for a player between two seasons.
    if (leagueHash) {
        general.currentLeague = std::make_shared<kaz::KazLeague>();
        general.currentLeague->leagueId = "Boosts_1";
        general.currentLeague->userSortKey = "0_1_47651";
        general.currentLeague->campaignHashId = leagueHash;
    }
    // leagues holds no value at first, so the map has to be created before an entry can be set.
    user->leagues.emplace();
    user->leagues->Set(LeagueGameUser, general);
    return user;
}

// The game with its data manager (and so its league manager) running.
class LeagueFixture : public ::testing::Test {
protected:
    // The tables, definitions and platform user are put in place here and the game is started
    // later by StartWith, so the managers find them when they load. An override made after the
    // start would come too late for that.
    LeagueFixture() {
        engine::Assets::Override(KazLeagueManager::ObjectivesTable, Objectives);
        engine::Assets::Override(KazLeagueManager::GroupsTable, Groups);
        h.Definitions = LeagueDefinitions;
        h.Platform.Register(LeagueGameUser, "game-token");
    }
    template <class Network>
    Network& StartWith() {
        // The harness's own network is removed before the game starts, so the game runs with the
        // type the test asked for. The harness then steps until the loading state is RUNNING,
        // because the league manager is reached through the running game's data manager.
        h.App.DestroyComponent(h.Network);
        auto& network = h.App.AddComponent<Network>();
        h.StartMain();
        // EXPECT_TRUE is used because ASSERT_TRUE needs a function returning void, and this one
        // returns a reference.
        EXPECT_TRUE(h.StepUntilState(pryl::GameLoadingState::RUNNING));
        return network;
    }
    KazLeagueManager& Leagues() {
        // The shared pointer from the cast is a temporary. The reference stays valid because the
        // data manager keeps the league manager, so it should not be held beyond the life of the
        // game.
        return *std::dynamic_pointer_cast<KazLeagueManager>(pryl::AppTransactions()->LeagueManager());
    }
    // Asks the league code's own clock, so the season windows built from it fit the time the
    // answers are computed with.
    std::int64_t Now() const { return kaz::LeagueManager::NowInSeconds(); }
    std::int32_t Amount(const char* item) { return pryl::AppTransactions()->GetItemAmount(item); }

    testsupport::StartupHarness h;
};

// ---- answers -----------------------------------------------------------------------------------

class LeagueAnswers : public LeagueFixture {
protected:
    void SetUp() override { Network = &StartWith<DrivenNetwork>(); }
    DrivenNetwork* Network = nullptr;
};

TEST_F(LeagueAnswers, TheCurrentSeasonIsTheLastUnendedLeagueInTheBackEndsOrder) {
    const auto t = Now();
    auto first = League("s1", 1, t - 100, t + 1000);
    auto second = League("s2", 2, t - 50, t + 500);
    auto ended = League("s0", 0, t - 2000, t - 1);
    Network->SetCampaigns({first, second, ended});
    // Position in the list decides, not the end time: second ends 500 seconds ahead and first
    // 1000, yet second is chosen because it comes later. The last entry, ended, is passed over as
    // its end lies one second back.
    EXPECT_EQ(Leagues().CurrentCampaign(), second);

    // A lookup of transaction definitions does not reorder the network's list.
    Network->SetCampaigns({second, first});
    // With the same two seasons swapped, the other one becomes current, which confirms that list
    // order is what counts.
    ASSERT_EQ(Leagues().CurrentCampaign(), first);
    pryl::CampaignTransactionDefinitionManager::GetActiveTransactionCampaign(Network->Campaigns());
    pryl::AppTransactions()->ExecuteTransaction("Boost1", false, false, 1);
    EXPECT_EQ(Leagues().CurrentCampaign(), first);
    // The list must still begin with second. If the lookup sorted the shared list in place, a mere
    // transaction would change which season is current.
    EXPECT_EQ(Network->Campaigns()->front(), second);
}

TEST_F(LeagueAnswers, ASeasonAnnouncedAheadIsCurrentButNotActive) {
    const auto t = Now();
    Network->SetCampaigns({League("s1", 1, t + 600, t + 9000)});
    // A season is current as soon as it is listed and has not ended, even 600 seconds before its
    // start. Being active and open for joining need the start to have passed.
    EXPECT_TRUE(Leagues().CurrentCampaign());
    EXPECT_FALSE(Leagues().IsLeagueActive());
    EXPECT_FALSE(Leagues().CanJoin());
    EXPECT_EQ(Leagues().GetTimeToNextLeague(), 600);
    // The remaining time runs to the end of the season, so before the start it includes the
    // waiting time: 9000 in all, of which 600 pass before the season opens.
    EXPECT_EQ(Leagues().GetRemainingLeagueTime(), 9000);
}

TEST_F(LeagueAnswers, TheJoinWindowLastsAtLeastThirtyHours) {
    struct Case {
        std::optional<double> remote;
        double window;
    };
    // A setting below 108000 seconds, which is 30 hours, is raised to that value: 3600 still gives
    // 108000, while 200000 is used as it is. The case without a setting comes first because a
    // value written by one round stays for the next.
    for (const Case& c : {Case{std::nullopt, 108000}, Case{3600, 108000}, Case{200000, 200000}}) {
        SCOPED_TRACE(c.window);
        // The value pinned for the installation (read as the current user).
        if (c.remote) engine::Settings::Main().SetString("LeagueJoinDuration", std::to_string(*c.remote));
        const auto t = Now();
        const auto start = t - static_cast<std::int64_t>(c.window);
        // Started one second later than the window is long, so one second is left and joining is
        // still open. In the next check the elapsed time equals the window exactly, and joining is
        // closed while the season itself goes on.
        Network->SetCampaigns({League("s1", 1, start + 1, t + 1000000)});
        EXPECT_TRUE(Leagues().CanJoin());
        Network->SetCampaigns({League("s1", 1, start, t + 1000000)});
        EXPECT_TRUE(Leagues().IsLeagueActive());
        EXPECT_FALSE(Leagues().CanJoin());
    }
}

TEST_F(LeagueAnswers, OneTierIsLostPerSkippedSeasonDownToZero) {
    const auto t = Now();
    Network->Hold(Standing(std::nullopt, 3, 4));
    // The loss is the number of seasons between the last one played and the current one. With tier
    // 3 and last season 4, season 5 skips none and gives 3, season 7 skips two and gives 1, season
    // 9 skips four and stops at 0. Season 4 itself must not raise the tier.
    for (const auto& [season, tier] : std::vector<std::pair<int, int>>{{5, 3}, {7, 1}, {9, 0}, {4, 3}}) {
        SCOPED_TRACE(season);
        Network->SetCampaigns({League("s", season, t - 10, t + 10)});
        EXPECT_EQ(Leagues().CurrentTier(), tier);
    }
    Network->SetCampaigns({});
    // With no current season there is nothing to compare with, so the stored tier is returned
    // unchanged.
    EXPECT_EQ(Leagues().CurrentTier(), 3);
}

TEST_F(LeagueAnswers, ARewardWaitsForAnotherSeasonOrTheEnd) {
    const auto t = Now();
    Network->SetCampaigns({League("s2", 2, t - 10, t + 10)});
    struct Case {
        const char* name;
        // The current season is "s2". A standing with that hash is still being played, while one
        // with "s1" belongs to an earlier season and can be collected.
        std::shared_ptr<kaz::KazUser> user;
        bool joined, reward;
    };
    const std::vector<Case> cases = {
        {"no user", nullptr, false, false},
        {"not joined", Standing(std::nullopt, 1, 1), false, false},
        {"joined this season", Standing("s2", 1, 2), true, false},
        {"joined an earlier season", Standing("s1", 1, 1), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Network->Hold(c.user);
        EXPECT_EQ(Leagues().IsJoined(), c.joined);
        EXPECT_EQ(Leagues().RewardAvailable(), c.reward);
        // A player who has joined must not be offered to join again, not even one whose league is
        // from an earlier season: the reward has to be collected first.
        EXPECT_FALSE(Leagues().CanJoin() && c.joined);
    }
    // Once the season is no longer current, the joined player collects.
    Network->Hold(Standing("s2", 1, 2));
    // The same standing that gave no reward while "s2" was listed gives one as soon as the list is
    // empty. The end of a season is thus seen from the campaigns and not from the user.
    Network->SetCampaigns({});
    EXPECT_TRUE(Leagues().RewardAvailable());
    // Joined without any season: active, but there is no window to join in.
    EXPECT_TRUE(Leagues().IsLeagueActive());
    EXPECT_FALSE(Leagues().IsLeagueActiveForJoin());
}

TEST_F(LeagueAnswers, TierRewardsAreLookedUpWithinTheTable) {
    struct Case {
        // Both are indexes from zero. The tier is checked first, then whether it has any rewards,
        // and then the placement, so tier 1 with placement 0 reports missing rewards and not a
        // wrong placement.
        int tier, placement;
        std::optional<int> reward;
        const char* error;
    };
    const std::vector<Case> cases = {
        {0, 0, 300, nullptr},
        {0, 1, 200, nullptr},
        {0, 2, std::nullopt, "Placement index 2 is out of range for tier index 0. Returning null."},
        {0, -1, std::nullopt, "Placement index -1 is out of range for tier index 0. Returning null."},
        {1, 0, std::nullopt, "No rewards found for tier index 1. Returning null."},
        {2, 0, std::nullopt, "Tier index 2 is out of range. Returning null."},
        {-1, 0, std::nullopt, "Tier index -1 is out of range. Returning null."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tier) + "/" + std::to_string(c.placement));
        // Emptied for each case, so a message logged by an earlier one cannot satisfy the check
        // below.
        h.Log.Clear();
        const auto reward = Leagues().GetLeagueTierRewardByPlacement(c.tier, c.placement);
        EXPECT_EQ(reward ? std::optional<int>(reward->reward1Amount) : std::nullopt, c.reward);
        if (c.error) {
            EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Error, c.error));
        }
    }
}

TEST_F(LeagueAnswers, AnExecutionScoresInTheCurrentSeason) {
    const auto t = Now();
    Network->SetCampaigns({League("s1", 1, t - 10, t + 10)});
    auto* data = pryl::AppTransactions();
    // Boost1 carries the tag the objective counts, so the result names the current season. Premium
    // has no tags and gets no season, although one is running.
    EXPECT_EQ(data->ExecuteTransaction("Boost1", true, false, 1)->LeagueCampaignHashId, "s1");
    EXPECT_EQ(data->ExecuteTransaction("Premium", true, false, 1)->LeagueCampaignHashId, std::nullopt);
}

// ---- operations against the back end --------------------------------------------------------------

class LeagueOperations : public LeagueFixture {
protected:
    LeagueOperations() {
        // EXPECT_TRUE is needed in a constructor, as ASSERT_TRUE contains a return with a value
        // that is not allowed there. The back end has to be running before its address is handed
        // to the data provider.
        EXPECT_TRUE(Backend.Start());
        kaz::KazDataProvider::SetBaseAddress(Backend.NetworkBaseUrl());
        // Shorter than the 4 seconds that Wait allows, so a request that hangs is answered as
        // failed while the test is still waiting for it. Raising it above that limit would break
        // the time-out cases.
        kaz::KazDataProvider::SetRequestTimeoutSeconds(2);
    }
    ~LeagueOperations() override {
        kaz::KazDataProvider::SetBaseAddress("");
        kaz::KazDataProvider::SetRequestTimeoutSeconds(0);
        kaz::KazTrackingEvent::ResetSession();
    }
    void SetUp() override {
        const auto t = Now();
        // Started an hour ago, well inside the join window of at least 30 hours, and ends in a
        // day. Campaigns and rival are set before the login, which fetches the campaigns.
        Season = League("season-hash-1", 1, t - 3600, t + 86400);
        Backend.SetCampaigns(engine::Json::array({engine::json::ToJson(*Season)}));
        Backend.AddLeagueRival("Boosts_1", "rival-1", "Mara", 50);
        Network = &StartWith<kaz::KazManagerImpl>();
        Network->Login(false);
        // Both are awaited because they arrive in separate answers, and the league manager needs
        // the user for the standing and the campaigns for the season.
        ASSERT_TRUE(Wait([&] { return Network->KazUser() && Network->Campaigns(); }));
    }
    template <class Pred>
    bool Wait(Pred done, std::chrono::milliseconds limit = 4000ms) {
        // The limit is turned into seconds as a double, so 4000ms becomes 4.0 and fractions of a
        // second are kept.
        return h.StepUntilAnswered(done, std::chrono::duration<double>(limit).count());
    }
    // Frames with real time between them, so that a late second answer would show.
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            h.Step();
            std::this_thread::sleep_for(2ms);
        }
    }
    // Brings the player into the season and fails the test if that is refused. The optional tells
    // a pending answer from false.
    void Join() {
        std::optional<bool> joined;
        Leagues().Join([&](bool ok) { joined = ok; });
        ASSERT_TRUE(Wait([&] { return joined.has_value(); }));
        ASSERT_TRUE(*joined);
    }
    // A failed or refused collection counts as a call with null rewards, so a test can tell it
    // from one that has not been answered yet.
    struct Collected {
        int calls = 0;
        std::shared_ptr<kaz::ILeagueManager::Rewards> rewards;
    };
    // The callback holds its own share of the result, so a late answer still has somewhere to
    // write even if the test function has already ended.
    std::shared_ptr<Collected> StartCollect() {
        auto collected = std::make_shared<Collected>();
        Leagues().CollectReward([collected](std::shared_ptr<kaz::ILeagueManager::Rewards> rewards) {
            ++collected->calls;
            collected->rewards = std::move(rewards);
        });
        return collected;
    }

    kazbackend::FakeKazBackend Backend{{.IntegritySalt = pryl::SerializationHelper::IntegritySalt()}};
    std::shared_ptr<kaz::KazCampaign> Season;
    kaz::KazManagerImpl* Network = nullptr;
};

TEST_F(LeagueOperations, JoinSendsThePlayerAndTheSeasonAndASecondJoinAnswersFalseAtOnce) {
    std::vector<bool> answers;
    Leagues().Join([&](bool ok) { answers.push_back(ok); });
    Leagues().Join([&](bool ok) { answers.push_back(ok); });
    // Just the second call has been answered here, at once and with false, because the first is
    // still under way. The first answer follows in later frames, which gives the order false,
    // true.
    EXPECT_EQ(answers, std::vector<bool>{false});
    ASSERT_TRUE(Wait([&] { return answers.size() == 2; }));
    Settle();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Leagues().IsJoined());
    EXPECT_FALSE(Leagues().CanJoin());

    const auto requests = Backend.Requests("/live/joinleague");
    ASSERT_EQ(requests.size(), 1u);
    const auto body = requests[0].Json();
    EXPECT_EQ(body.at("id"), Network->KazUser()->id);
    EXPECT_EQ(body.at("gameuserid"), LeagueGameUser);
    EXPECT_EQ(body.at("leagueid"), "Boosts_1");
    EXPECT_EQ(body.at("app"), "qel");
    EXPECT_EQ(body.at("campaignhashid"), "season-hash-1");
    EXPECT_TRUE(body.contains("name"));
    EXPECT_TRUE(body.contains("fcmpushtoken"));
    EXPECT_FALSE(body.contains("kazAuthToken"));
}

TEST_F(LeagueOperations, FetchFindsThePlayersPlacementInTheBackEndsOrder) {
    Join();
    std::shared_ptr<kaz::ILeagueManager::LeagueTable> table;
    Leagues().Fetch([&](auto rows) { table = std::move(rows); });
    ASSERT_TRUE(Wait([&] { return table != nullptr; }));
    ASSERT_EQ(table->size(), 2u);
    EXPECT_EQ(table->at(0).gameuserid, "rival-1");
    // Placements count from zero, so 1 means second, behind the rival with 50 points. Once the
    // score is set to 99 and the table is fetched again, the placement becomes 0.
    EXPECT_EQ(Leagues().CurrentPlayerPlacement(), 1);
    const auto body = Backend.Requests("/live/fetchleague").at(0).Json();
    EXPECT_EQ(body.at("leagueid"), "Boosts_1");
    EXPECT_EQ(body.at("kazid"), Network->KazUser()->id);
    EXPECT_EQ(body.at("campaignhashid"), "season-hash-1");

    Backend.SetLeagueScore("Boosts_1", LeagueGameUser, 99);
    // Reset so that the wait below is for the second answer; the old table would end it
    // immediately.
    table = nullptr;
    Leagues().Fetch([&](auto rows) { table = std::move(rows); });
    ASSERT_TRUE(Wait([&] { return table != nullptr; }));
    EXPECT_EQ(Leagues().CurrentPlayerPlacement(), 0);
}

TEST_F(LeagueOperations, ACollectedRewardIsGrantedOnceUnderDoubleTaps) {
    Join();
    Backend.SetLeagueRewards({engine::Json{{"LeagueTrophies", 300}, {"Premium", 50}}});
    // The balance before collecting is the reference, so the check does not depend on what the
    // player starts with.
    const auto premium = Amount("Premium");
    auto first = StartCollect();
    auto second = StartCollect();
    // The second tap is answered with null before StartCollect returns, while the first request is
    // still running. That guard is what keeps the reward from being granted twice.
    EXPECT_EQ(second->calls, 1);
    EXPECT_FALSE(second->rewards);
    ASSERT_TRUE(Wait([&] { return first->calls > 0; }));
    Settle();
    EXPECT_EQ(first->calls, 1);
    ASSERT_TRUE(first->rewards);
    EXPECT_EQ(first->rewards->Get("LeagueTrophies"), 300);
    EXPECT_EQ(first->rewards->Get("Premium"), 50);
    // The rewards map also carries the tier change and the rank next to the granted items, so a
    // caller that lists rewards has to treat oldTier, newTier and rank separately.
    EXPECT_EQ(first->rewards->Get("oldTier"), 0);
    EXPECT_EQ(first->rewards->Get("newTier"), 1);
    EXPECT_EQ(first->rewards->Get("rank"), 1);
    EXPECT_EQ(Amount("Premium"), premium + 50);
    EXPECT_EQ(Amount("LeagueTrophies"), 300);
    EXPECT_EQ(Backend.RequestCount("/live/collectleaguereward"), 1u);
    // The back end's user has left the league: nothing more to collect.
    EXPECT_FALSE(Leagues().IsJoined());
    auto third = StartCollect();
    EXPECT_EQ(third->calls, 1);
    EXPECT_FALSE(third->rewards);
    EXPECT_EQ(Amount("Premium"), premium + 50);
}

TEST_F(LeagueOperations, ALostAnswerThenARetryGrantsOnce) {
    Join();
    Backend.SetLeagueRewards({engine::Json{{"Premium", 50}}});
    const auto premium = Amount("Premium");
    // One request is left unanswered, so the client gives up after its 2 seconds. The game then
    // has to report null, grant nothing and accept another attempt.
    Backend.Hang("/live/collectleaguereward", 1);
    auto lost = StartCollect();
    ASSERT_TRUE(Wait([&] { return lost->calls > 0; }));
    EXPECT_FALSE(lost->rewards);
    EXPECT_EQ(Amount("Premium"), premium);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Error, "[League] Issue while collecting reward for league Boosts_1"));
    Backend.ReleaseHanging();

    // The back end collected on the lost request and answers the retry with it.
    auto retried = StartCollect();
    ASSERT_TRUE(Wait([&] { return retried->calls > 0; }));
    ASSERT_TRUE(retried->rewards);
    // Raised by 50 and not by 100, although two requests were sent: the amount is granted with the
    // answer that arrives, not with the request.
    EXPECT_EQ(Amount("Premium"), premium + 50);
    EXPECT_EQ(Backend.RequestCount("/live/collectleaguereward"), 2u);
}

TEST_F(LeagueOperations, AnUnknownRewardIsSkippedAndTheOthersStillArrive) {
    Join();
    Backend.SetLeagueRewards({engine::Json{{"NoSuchReward", 5}, {"Premium", 50}, {"LeagueTrophies", -3}}});
    const auto premium = Amount("Premium");
    auto collected = StartCollect();
    ASSERT_TRUE(Wait([&] { return collected->calls > 0; }));
    ASSERT_TRUE(collected->rewards);
    // An entry without a definition and one with a negative amount are both left out of the
    // result. The valid one between them must still be granted, so a bad entry may not end the
    // loop over the rewards.
    EXPECT_FALSE(collected->rewards->Contains("NoSuchReward"));
    EXPECT_FALSE(collected->rewards->Contains("LeagueTrophies"));
    EXPECT_EQ(collected->rewards->Get("Premium"), 50);
    EXPECT_EQ(Amount("Premium"), premium + 50);
    EXPECT_EQ(Amount("LeagueTrophies"), 0);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Error, "[League] Unknown reward NoSuchReward skipped"));
}

TEST_F(LeagueOperations, FailuresAnswerTheFailureValueOnce) {
    struct Case {
        const char* name;
        std::function<void()> script;
    };
    // The three ways a request can fail: an error status, a body that cannot be read, and no
    // answer in time. All must end in exactly one false.
    const std::vector<Case> cases = {
        {"503", [&] { Backend.Fail("/live/joinleague", 503); }},
        {"garbage", [&] { Backend.Garbage("/live/joinleague"); }},
        {"time-out", [&] { Backend.Hang("/live/joinleague"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        std::vector<bool> answers;
        Leagues().Join([&](bool ok) { answers.push_back(ok); });
        ASSERT_TRUE(Wait([&] { return !answers.empty(); }));
        Settle();
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_FALSE(Leagues().IsJoined());
        // The flag has to be cleared on failure too. If it stayed set, the next Join would be
        // refused at once without a request, and the player could not try again.
        EXPECT_FALSE(Leagues().JoinInProgress());
        Backend.ClearFaults();
        Backend.ReleaseHanging();
    }
    // Nothing joined: fetch and collect answer null without a request.
    int calls = 0;
    // A null answer adds 1 and a real one 100, so the sum of 2 means that both calls answered once
    // with null, and did so before returning.
    Leagues().Fetch([&](auto table) { calls += table ? 100 : 1; });
    Leagues().CollectReward([&](auto rewards) { calls += rewards ? 100 : 1; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Backend.RequestCount("/live/fetchleague") + Backend.RequestCount("/live/collectleaguereward"), 0u);
}

// A back end that answers a collection again while the player still shows the
// league (its answer carries no user) grants nothing the second time.
TEST_F(LeagueFixture, ARepeatedCollectAnswerIsNotGrantedTwice) {
    testsupport::LoopbackServer server;
    kaz::KazDataProvider::SetBaseAddress(server.Url("/live"));
    const auto t = Now();
    const auto season = engine::json::Dump(engine::Json::array({engine::json::ToJson(*League("s1", 1, t - 10, t + 9000))}));
    // The player starts out already in league "Boosts_1" of season "s1". The entry is stored under
    // the same id that the fixture registers with the platform, so no join is needed first.
    const std::string user = R"({"id":"kaz-1","authToken":"tok","leagues":{"47651":{"currentLeague":
        {"leagueId":"Boosts_1","userSortKey":"0_1_47651","campaignHashId":"s1"},"tier":0}}})";
    const auto json = [](std::string body) {
        return testsupport::ScriptedAnswer{.Status = 200, .Body = std::move(body), .ContentType = "application/json"};
    };
    server.Answer("POST", "/live/auth", json(user));
    server.Answer("POST", "/live/campaigns", json(season));
    server.Answer("POST", "/live/collectleaguereward",
                  json(R"({"leagueid":"Boosts_1","oldTier":0,"tier":1,"rank":0,"rewards":{"Premium":50}})"));
    auto& network = StartWith<kaz::KazManagerImpl>();
    network.Login(false);
    ASSERT_TRUE(h.StepUntilAnswered([&] { return network.KazUser() && network.Campaigns(); }));
    const auto premium = Amount("Premium");
    for (int i = 0; i < 2; ++i) {
        int calls = 0;
        Leagues().CollectReward([&](auto) { ++calls; });
        ASSERT_TRUE(h.StepUntilAnswered([&] { return calls > 0; }));
        // The answer has no user in it, so the held one still shows the league. Being joined
        // therefore cannot be what stops the second grant.
        EXPECT_TRUE(Leagues().IsJoined());
    }
    EXPECT_EQ(Amount("Premium"), premium + 50);
    // Both rounds called back, but one request was sent. The league manager answers the second
    // collection itself, and the balance rises by 50 once.
    EXPECT_EQ(server.Requests("POST", "/live/collectleaguereward").size(), 1u);
    // The address is static and this test does not use the fixture that resets it, so it is
    // cleared here before the server goes away.
    kaz::KazDataProvider::SetBaseAddress("");
}

}  // namespace
