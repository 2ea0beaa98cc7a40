// The hub and the league through the built host against the stand-in network
// back end on 127.0.0.1: log in, the VIP rank, a league joined and its table,
// the save slots listed, the running game saved to its slot, a fresh game in
// a second slot, and the first slot loaded back with its progress.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "FakeKazBackend.h"
#include "framework/SerializationHelper.h"
#include "support/HostProcess.h"

namespace {

using testsupport::HostRun;

class PlayTheHub : public testsupport::HostProcessTest {
protected:
    void SetUp() override {
        HostProcessTest::SetUp();
        Backend.SeedDemoContent();
        ASSERT_TRUE(Backend.Start());
        std::ofstream(dir / "remote.json") << R"({"UseCloudSave": "true"})";
    }
    void TearDown() override {
        Backend.Stop();
        HostProcessTest::TearDown();
    }
    HostRun Play(const std::string& script) {
        return RunScript(script, {"--network", Backend.NetworkBaseUrl(), "--remote-config", (dir / "remote.json").string()});
    }
    // From the shown hub: a fresh game (a second identity and slot), then the
    // hub again, showing whether the second slot runs.
    static inline const std::string FreshGameInASecondSlot =
        "tap Kaz.OnNewSavegame\n"
        "frames 2\n"
        "tap GenericConfirm.OnConfirm\n"
        "wait 30\n"
        "tap OpenKaz\n"
        "frames 3\n"
        "show Kaz.SaveGames.Saves.1.IsCurrentSavegame\n";

    // Counts the text in the output.
    static std::size_t Count(const std::string& out, const std::string& text) {
        std::size_t n = 0;
        for (auto at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
        return n;
    }

    kazbackend::FakeKazBackend Backend{{.VipPoints = 600, .IntegritySalt = pryl::SerializationHelper::IntegritySalt()}};
};

TEST_F(PlayTheHub, LogInSeeTheRankJoinALeagueAndLoadASlotBack) {
    const HostRun run = Play(
        "wait 30\n"
        "show Kaz.VipOverview.CurrentPoints\n"
        "show Kaz.VipOverview.LastImage\n"
        "show Kaz.VipOverview.LevelProgress\n"
        "league\n"
        "league join\n"
        "wait 2\n"
        "league fetch\n"
        "wait 2\n"
        // Progress in the first game, saved twice to its slot (the back end
        // keeps the copy with the higher save count).
        "tap Tutorial.NextTutorialStep\n"
        "frames 2\n"
        "tap OpenKaz\n"
        "frames 3\n"
        "show Kaz.SaveGames.Saves.0.IsCurrentSavegame\n"
        "tap Kaz.SaveGames.Saves.0.OnSave\n"
        "wait 3\n"
        "show Generic.Title\n"
        "tap Generic.ClosePopup\n"
        "tap Kaz.SaveGames.Saves.0.OnSave\n"
        "wait 3\n"
        "tap Generic.ClosePopup\n"
        // A fresh game: a second identity and slot.
        + FreshGameInASecondSlot +
        "look\n"
        // Back to the first slot.
        "tap Kaz.SaveGames.Saves.0.OnLoad\n"
        "wait 30\n"
        "look\n"
        "show Kaz.SaveGames.Saves.0.IsCurrentSavegame\n"
        "quit\n");
    ASSERT_EQ(run.Status, 0) << run.Err << run.Out;
    const std::string& out = run.Out;

    EXPECT_NE(out.find("Kaz.VipOverview.CurrentPoints = 600"), std::string::npos) << out;
    EXPECT_NE(out.find("Kaz.VipOverview.LastImage = \"VIP/VIP_Icon_Rank_2_Silver_512\""), std::string::npos) << out;
    EXPECT_NE(out.find("Kaz.VipOverview.LevelProgress = 0.6"), std::string::npos) << out;

    EXPECT_NE(out.find("league: season Boosts_1, can join yes, joined no"), std::string::npos) << out;
    EXPECT_NE(out.find("league join: joined"), std::string::npos) << out;
    EXPECT_NE(out.find("league: season Boosts_1, can join no, joined yes"), std::string::npos) << out;
    EXPECT_NE(out.find("league fetch: 3 rows"), std::string::npos) << out;
    EXPECT_NE(out.find("  0  Mara (rival-1)  120"), std::string::npos) << out;
    ASSERT_EQ(Backend.RequestCount("/live/joinleague"), 1u);

    EXPECT_NE(out.find("Kaz.SaveGames.Saves.0.IsCurrentSavegame = true"), std::string::npos) << out;
    EXPECT_NE(out.find("Generic.Title = \"KazSaveResultHeaderSuccess\""), std::string::npos) << out;
    EXPECT_NE(out.find("Kaz.SaveGames.Saves.1.IsCurrentSavegame = true"), std::string::npos) << out;
    ASSERT_EQ(Backend.GameUserIds().size(), 2u);

    // The fresh game starts the tutorial again; the loaded slot has its step back.
    const auto fresh = out.find("Kaz.SaveGames.Saves.1.IsCurrentSavegame = true");
    const auto loaded = out.find("tapped Kaz.SaveGames.Saves.0.OnLoad");
    ASSERT_NE(loaded, std::string::npos) << out;
    EXPECT_NE(out.find("Tutorial step 0 of 30", fresh), std::string::npos) << out;
    EXPECT_LT(out.find("Tutorial step 0 of 30", fresh), loaded) << out;
    EXPECT_NE(out.find("Tutorial step 1 of 30", loaded), std::string::npos) << out;
    EXPECT_EQ(Count(out.substr(loaded), "Kaz.SaveGames.Saves.0.IsCurrentSavegame = true"), 1u) << out;

    const auto slots = Backend.User(Backend.UserIds().at(0)).at("gameUsers").at("qel");
    EXPECT_EQ(slots.size(), 2u);
}

// The cloud-save back end refuses every upload: the slot's save says so, and
// loading another slot asks before leaving the running game's progress.
TEST_F(PlayTheHub, WithUploadsRefusedTheSaveFailsAndLoadingAnotherSlotAsksFirst) {
    Backend.Fail("/qel/save", 503);
    const HostRun run = Play(
        "wait 30\n"
        "tap OpenKaz\n"
        "frames 3\n"
        + FreshGameInASecondSlot +
        "tap Kaz.SaveGames.Saves.1.OnSave\n"
        "wait 3\n"
        "show Generic.Title\n"
        "tap Generic.ClosePopup\n"
        "tap Kaz.SaveGames.Saves.0.OnLoad\n"
        "wait 3\n"
        "show GenericConfirm.Title\n"
        "tap GenericConfirm.OnAbort\n"
        "wait 3\n"
        "show Kaz.SaveGames.Saves.1.IsCurrentSavegame\n"
        "quit\n");
    ASSERT_EQ(run.Status, 0) << run.Err << run.Out;
    const std::string& out = run.Out;
    EXPECT_NE(out.find("Generic.Title = \"KazSaveResultHeaderFail\""), std::string::npos) << out;
    EXPECT_NE(out.find("GenericConfirm.Title = \"KazLoadUnsavedTitle\""), std::string::npos) << out;
    EXPECT_EQ(Count(out, "Kaz.SaveGames.Saves.1.IsCurrentSavegame = true"), 2u) << out;
    EXPECT_NE(run.Err.find("Loading savegame for id"), std::string::npos) << run.Err;
    EXPECT_EQ(Count(run.Err, "ForceNewUser!"), 1u) << "only the fresh game switched: " << run.Err;
}

// The games tab's playable page and a news button's page in "CrossPromo",
// played by the host: the page loads and shows, a page may not run a
// transaction without the tag, nor from a plain http page reached by a
// link, and its quit closes the popup.
TEST_F(PlayTheHub, PagesOfTheGamesAndTheNewsOpenInTheAppAndRunNoUntaggedTransaction) {
    const HostRun run = Play(
        "wait 30\n"
        "tap OpenKaz\n"
        "frames 3\n"
        "tap Kaz.OpenGames\n"
        "tap Kaz.GameOverview.Games.0.OpenPlayable\n"
        "frames 3\n"
        "page\n"
        "page message transaction transactionId=Premium buy=true consume=false amount=500\n"
        "page link http://example.invalid/games/brask/play\n"
        "page message transaction transactionId=Premium buy=true consume=false\n"
        "page message close quit=true\n"
        "frames 2\n"
        "page\n"
        "tap Kaz.News.News.0.Ctas.0.OnClick\n"
        "frames 3\n"
        "page\n"
        "page close\n"
        "page\n"
        "show ActiveWorld.PremiumAmount\n"
        "quit\n");
    ASSERT_EQ(run.Status, 0) << run.Err << run.Out;
    const std::string& out = run.Out;
    EXPECT_NE(out.find("page: https://example.invalid/games/brask/play showing "
                       "https://example.invalid/games/brask/play, loaded no, shown yes"),
              std::string::npos)
        << out;
    EXPECT_NE(run.Err.find("a page may not execute the transaction Premium"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("not the secure page loaded is ignored"), std::string::npos) << run.Err;
    EXPECT_NE(out.find("page: https://example.invalid/news/welcome showing https://example.invalid/news/welcome"),
              std::string::npos)
        << "webview:// is read as https://: " << out;
    EXPECT_NE(out.find("page close: closed"), std::string::npos) << out;
    EXPECT_EQ(Count(out, "page: none open"), 2u) << out;
    EXPECT_NE(out.find("ActiveWorld.PremiumAmount = 100"), std::string::npos) << "nothing granted: " << out;
}

}  // namespace
