// The hub's VIP tab and rank rows, the games tab and its rows, and the news
// items with their call-to-action buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HubScene.h"
#include "framework/kaz/KazCampaignPayloads.h"
#include "framework/kaz/KazUser.h"
#include "network/CrossPromoContext.h"
#include "network/KazGamesContext.h"
#include "network/KazVIPContext.h"
#include "network/NewsWebviewContext.h"
#include "widgets/PopupViewHost.h"

namespace {

using hubtest::HubScene;
using hubtest::User;

// Each call builds its own user with its own VIP record, so the rows of a table can't disturb each
// other. The top-rank rows below pass -1 for `next`, meaning that no further threshold exists.
std::shared_ptr<kaz::KazUser> VipUser(int rank, int points, int current, int next) {
    auto user = User("kaz-1");
    user->vip = std::make_shared<kaz::KazVIP>();
    user->vip->rank = rank;
    user->vip->points = points;
    user->vip->pointsCurrentRank = current;
    user->vip->pointsNextRank = next;
    return user;
}

// One digit per reward row, in list order: with four rows, a user at rank 2 gives "1100". The
// length counts too, so a missing or extra row fails the same comparison as a wrong lock.
std::string unlockedRows(const kaz::KazVIPContext& vip) {
    std::string rows;
    for (const auto& row : vip.Rewards) rows += row->Unlocked ? "1" : "0";
    return rows;
}

// The scene has two popup managers, and the fixture splits its popups between them: CrossPromo
// goes to the app's manager, the two VIP popups to the hub's. A test can therefore tell where a
// popup was opened by asking the right manager. A popup that a new test opens must be registered
// here under its name first.
class HubTabs : public ::testing::Test {
protected:
    HubTabs() {
        scene.Start();
        pryl::PopupViewHost::AddPopup(*scene.AppPopups, {.Name = "CrossPromo", .Path = "CrossPromo", .TickModel = false});
        for (const char* name : {"KazVIPReward", "KazVIPInstructions"})
            pryl::PopupViewHost::AddPopup(*scene.HubPopups, {.Name = name, .Path = name, .TickModel = false});
    }
    // Keeps the recorded order and drops analytics calls with other prefixes, so a test can
    // compare the whole list exactly and notice an extra or a repeated hub event.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const auto& call : scene.Analytics->Calls())
            if (call.starts_with("Event Kaz")) events.push_back(call);
        return events;
    }
    // The record is not cleared here, so the result grows over a test: a second call also returns
    // the addresses that the first one saw.
    std::vector<std::string> OpenedUrls() const {
        std::vector<std::string> urls;
        for (const auto& record : engine::Application::Recorded())
            if (record.Kind == engine::ApplicationRequest::OpenUrl) urls.push_back(record.Value);
        return urls;
    }
    HubScene scene;
};

// ---- VIP ------------------------------------------------------------------------------------

TEST_F(HubTabs, TheVipTabFollowsTheRankAndThePoints) {
    // One row is a user and all that the VIP tab should show for it. `last` and `next` are the
    // picture names for the reached and the coming rank, and `unlocked` is in the format of
    // unlockedRows.
    struct Case {
        const char* name;
        std::shared_ptr<kaz::KazUser> user;
        double progress;
        bool nextShown;
        bool firstIcon;
        const char* last;
        const char* next;
        const char* unlocked;
    };
    // The cases keep c_str() pointers into these strings, so the strings have to be declared
    // before the vector and must stay unchanged while it is in use.
    const std::string bronze = "VIP/VIP_Icon_Rank_1_Bronze_512", silver = "VIP/VIP_Icon_Rank_2_Silver_512",
                      gold = "VIP/VIP_Icon_Rank_3_Gold_512", platinum = "VIP/VIP_Icon_Rank_4_Platinum_512";
    // Progress is the points divided by the next threshold, not the share of the way between two
    // thresholds: rank 2 with 700 points, 500 and 1000 gives 700 / 1000 = 0.7, where the span
    // would give 200 / 500 = 0.4. A next threshold of 0 or -1 counts as full. Ranks are held to 0
    // to 4, so 7 looks like 4 and -2 like 0. At the top, both pictures are the same and the next
    // one is hidden.
    const std::vector<Case> cases = {
        {"no rank yet", VipUser(0, 40, 0, 100), 0.4, true, false, "", bronze.c_str(), "0000"},
        {"rank 2", VipUser(2, 700, 500, 1000), 0.7, true, true, silver.c_str(), gold.c_str(), "1100"},
        {"top rank", VipUser(4, 6000, 5000, -1), 1.0, false, true, platinum.c_str(), platinum.c_str(), "1111"},
        // What the tables do not cover is shown as the nearest sound state.
        {"next threshold 0", VipUser(1, 150, 100, 0), 1.0, true, true, bronze.c_str(), silver.c_str(), "1000"},
        {"0 points, threshold 0", VipUser(0, 0, 0, 0), 1.0, true, false, "", bronze.c_str(), "0000"},
        {"rank above the tables", VipUser(7, 9000, 5000, -1), 1.0, false, true, platinum.c_str(), platinum.c_str(),
         "1111"},
        {"negative rank", VipUser(-2, 10, 0, 100), 0.1, true, false, "", bronze.c_str(), "0000"},
        {"no VIP record", User("kaz-2"), 0.0, true, false, "", bronze.c_str(), "0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kaz::KazVIPContext vip(c.user, {});
        // A threshold of 0 would make a plain division give infinity for 150 points and NaN for 0
        // points. This check names that failure directly, before the value itself is compared.
        EXPECT_TRUE(std::isfinite(vip.LevelProgress.Get()));
        EXPECT_DOUBLE_EQ(vip.LevelProgress.Get(), c.progress);
        EXPECT_EQ(vip.NextDisplayed.Get(), c.nextShown);
        EXPECT_EQ(vip.ShowFirstIcon.Get(), c.firstIcon);
        EXPECT_EQ(vip.LastImage.Get(), c.last);
        EXPECT_EQ(vip.NextImage.Get(), c.next);
        EXPECT_EQ(unlockedRows(vip), c.unlocked);
    }
}

TEST_F(HubTabs, RankRowsCarryTheirThresholdNameAndTheGamesBenefits) {
    kaz::KazVIPContext normal(VipUser(1, 120, 100, 500), {});
    ASSERT_EQ(normal.Rewards.size(), 4u);
    // Rows are ordered by rank but the index starts at 0, so index 3 is rank 4.
    const auto& fourth = *normal.Rewards[3];
    EXPECT_EQ(fourth.Rank.Get(), 4);
    EXPECT_EQ(fourth.RankName.Get(), "KazRank4");
    // The user's own record holds only 100 and 500, so the 5000 has to come from the rank's own
    // data and not from the user.
    EXPECT_EQ(fourth.RankPoints.Get(), 5000);
    ASSERT_EQ(fourth.Rewards.size(), 1u);
    EXPECT_EQ(fourth.Rewards[0]->Value.Get(), "KazRank4Benefit1");

    // The prefix changes before the second context is built, and that context then takes another
    // set of benefits for the same user: rank 4 goes from one benefit to two, with names that
    // start with "Alt", and rank 1 has three.
    scene.Configure(R"({"GamePrefix": "brask"})");
    kaz::KazVIPContext brask(VipUser(1, 120, 100, 500), {});
    const auto& braskFourth = *brask.Rewards[3];
    ASSERT_EQ(braskFourth.Rewards.size(), 2u);
    EXPECT_EQ(braskFourth.Rewards[0]->Value.Get(), "AltKazRank4Benefit1");
    EXPECT_EQ(brask.Rewards[0]->Rewards.size(), 3u);
}

TEST_F(HubTabs, ARankRowAndTheInstructionsOpenOnTheHubsPopupManager) {
    scene.Network->Hold(VipUser(2, 700, 500, 1000));
    auto hub = scene.MakeHub(scene.Network->KazUser());
    // A hub gets its popup manager in a frame, not when it is made. Without this step the row and
    // the instructions would have nothing to open on.
    scene.Frames.Step();
    auto vip = hub->VipOverview.Get();
    ASSERT_TRUE(vip);
    vip->Rewards[2]->OnOpenReward.Invoke();
    // The popup's context is the row object itself, not a copy, so the pointers can be compared.
    // Index 2 is rank 3, which this rank 2 user has not reached: a locked row opens as well.
    EXPECT_EQ(scene.HubPopups->PopupContext("KazVIPReward"), vip->Rewards[2]);
    vip->OpenVipInstructions.Invoke();
    EXPECT_TRUE(scene.HubPopups->IsAnyPopup("KazVIPInstructions"));
    EXPECT_FALSE(scene.AppPopups->IsAnyPopup("KazVIPReward"));
}

// ---- games ------------------------------------------------------------------------------------

kaz::KazCrossPromoGameDefinition Game(const std::string& id) {
    // Builds a game whose fields all derive from the id, so an expected value can be read off the
    // name. The gaps are deliberate test data: the title exists in English and German, the
    // description only in English, and the two video addresses differ by "-ios", which shows the
    // platform that was picked.
    kaz::KazCrossPromoGameDefinition game;
    game.id = id;
    game.imageUrl = "https://games.example/" + id + ".png";
    game.title.Set("English", id + " title");
    game.title.Set("German", id + " Titel");
    game.description.Set("English", id + " text");
    game.videoUrl.Set("android", "https://games.example/" + id + ".mp4");
    game.videoUrl.Set("ios", "https://games.example/" + id + "-ios.mp4");
    game.playableUrl = "https://games.example/" + id + "/play";
    game.storeUrl = "market://details?id=" + id;
    return game;
}

TEST_F(HubTabs, GameRowsShowTheLanguagesTextsElseEnglishAndWhatCanBeOpened) {
    auto user = User("kaz-1");
    auto bare = Game("bare");
    // The two ways of having nothing are mixed here: the video has an "android" entry that is
    // empty, while the playable page and the store have no value at all. Both must count as not
    // available.
    bare.videoUrl = {};
    bare.videoUrl.Set("android", "");
    bare.playableUrl = std::nullopt;
    bare.storeUrl = std::nullopt;
    bare.title = {};
    user->crossPromotions = {Game("brask"), bare};
    scene.UsePhrases("{}");
    // The language list and the German phrases are put in place before the localization is reset
    // and German is chosen, and the context is built only after that, so its texts are looked up
    // with German as the language.
    engine::Assets::Override("Localization/Languages", R"(["English", "German"])");
    engine::Assets::Override("Localization/German", "{}");
    engine::Localization::Instance().Reset();
    engine::Localization::Instance().SetLanguage("German");

    kaz::KazGamesContext games(user);
    ASSERT_EQ(games.Games.size(), 2u);
    const auto& brask = *games.Games[0];
    EXPECT_EQ(brask.Title.Get(), "brask Titel");
    EXPECT_EQ(brask.Description.Get(), "brask text") << "English when the language has none";
    // This is the address stored under "android"; the one under "ios" would end in "-ios.mp4".
    EXPECT_EQ(brask.VideoUrl.Get(), "https://games.example/brask.mp4");
    EXPECT_TRUE(brask.VideoAvailable && brask.PlayableAvailable && brask.StoreAvailable);
    const auto& other = *games.Games[1];
    EXPECT_EQ(other.Title.Get(), "") << "neither the language nor English";
    EXPECT_FALSE(other.VideoAvailable);
    EXPECT_FALSE(other.PlayableAvailable);
    EXPECT_FALSE(other.StoreAvailable);
}

// The video and the playable page share one popup name, so the test tells them apart by the flags
// and the address of the context that the popup received.
TEST_F(HubTabs, GameCommandsTrackAndOpenTheStoreTheVideoOrThePlayablePage) {
    auto user = User("kaz-1");
    user->crossPromotions = {Game("brask")};
    kaz::KazGamesContext games(user);
    auto& row = *games.Games[0];

    row.OpenStorePage.Invoke();
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"market://details?id=brask"});

    row.OpenVideo.Invoke();
    auto video = std::dynamic_pointer_cast<kaz::CrossPromoContext>(scene.AppPopups->PopupContext("CrossPromo"));
    ASSERT_TRUE(video);
    EXPECT_TRUE(video->IsVideo);
    EXPECT_FALSE(video->IsPlayable) << "a row with both shows the video";
    EXPECT_EQ(video->TargetURL.Get(), "https://games.example/brask.mp4");
    // The video is closed before the playable page is asked for. Since both use the name
    // CrossPromo, the context fetched next would otherwise be hard to tell from this one.
    video->ClosePromo.Invoke();
    EXPECT_FALSE(scene.AppPopups->IsAnyPopup("CrossPromo"));

    row.OpenPlayable.Invoke();
    auto playable = std::dynamic_pointer_cast<kaz::CrossPromoContext>(scene.AppPopups->PopupContext("CrossPromo"));
    ASSERT_TRUE(playable);
    EXPECT_FALSE(playable->IsVideo);
    EXPECT_TRUE(playable->IsPlayable);
    EXPECT_EQ(playable->TargetURL.Get(), "https://games.example/brask/play");

    // The list is compared as a whole: one event per command, in the order of the calls and each
    // with the game's id. Closing the video adds no event of its own.
    EXPECT_EQ(Events(), (std::vector<std::string>{R"(Event KazOpenStore {"crosspromo":"brask"})",
                                                  R"(Event KazOpenVideo {"crosspromo":"brask"})",
                                                  R"(Event KazOpenPlayable {"crosspromo":"brask"})"}));
    EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Info, "KazGameContext::OpenVideo"));
    EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Info, "KazGameContext::OpenPlayable"));
}

// The users have one and two games so that the size tells the outcomes apart: 1 means the first
// list was kept, 2 would mean it was replaced and 3 that the lists were joined.
TEST_F(HubTabs, TheHubKeepsTheFirstUsersGames) {
    auto first = User("kaz-1");
    first->crossPromotions = {Game("brask")};
    auto second = User("kaz-2");
    second->crossPromotions = {Game("a"), Game("b")};
    auto hub = scene.MakeHub(first);
    hub->SetKazUser(second);
    ASSERT_EQ(hub->GameOverview.Get()->Games.size(), 1u);
    EXPECT_EQ(hub->GameOverview.Get()->Games[0]->Game().id, "brask");
}

// ---- news ---------------------------------------------------------------------------------------

std::shared_ptr<kaz::KazCampaign> NewsWithCtas(const std::string& id, std::int64_t start,
                                               std::vector<std::pair<std::string, std::string>> ctas) {
    // The end is fixed at 1000 seconds after the scene's clock, so only the start varies between
    // tests. Buttons are added in the given order, and the tests rely on that when they index
    // Ctas.
    auto campaign = hubtest::Campaign(id, true, start, HubScene::Now + 1000);
    for (auto& [text, link] : ctas) campaign->newsData->callToActions.push_back(kaz::KazCta{text, link});
    return campaign;
}

TEST_F(HubTabs, NewsItemsCarryTheirButtonsAndReleaseDate) {
    scene.Configure(R"({"RevUOfferwallId": "ow 7"})");
    scene.Platform->SetUserId("47651");
    // Both placeholders are filled from outside the campaign: [OW_ID] from the configuration and
    // [USER_ID] from the platform. The inserted value is percent-encoded, so "ow 7" becomes
    // "ow%207" and can't break the query.
    auto news = std::make_shared<kaz::KazNewsContext>(
        NewsWithCtas("n1", 0, {{"Offers", "https://offers.example/?ow=[OW_ID]&u=[USER_ID]"}, {"Read", "webview://x"}}),
        kaz::KazHubLink{});
    ASSERT_EQ(news->Ctas.size(), 2u);
    EXPECT_EQ(news->Ctas[0]->Text.Get(), "Offers");
    EXPECT_EQ(news->Ctas[0]->Url.Get(), "https://offers.example/?ow=ow%207&u=47651");
    EXPECT_EQ(news->ReleaseDate.Get(), std::nullopt) << "a start before 1 shows no date";

    // The start is in seconds since 1970: 86400 * 2 is two full days after 1 January, so the date
    // is 3 January, written with the month first and without leading zeros.
    auto dated = std::make_shared<kaz::KazNewsContext>(NewsWithCtas("n2", 86400 * 2, {}), kaz::KazHubLink{});
    EXPECT_EQ(dated->ReleaseDate.Get(), "1/3/1970");
    EXPECT_TRUE(dated->Ctas.empty());

    // With an empty user id the placeholder is removed, not left standing in the address.
    scene.Platform->SetUserId("");
    auto anonymous = std::make_shared<kaz::KazNewsContext>(NewsWithCtas("n3", 1, {{"Go", "https://a.example/[USER_ID]"}}),
                                                           kaz::KazHubLink{});
    EXPECT_EQ(anonymous->Ctas[0]->Url.Get(), "https://a.example/");
}

TEST_F(HubTabs, AButtonReportsTheClickAndOpensInsideOrOutsideTheApp) {
    auto news = std::make_shared<kaz::KazNewsContext>(
        NewsWithCtas("n1", 1, {{"Read", "webview://news.example/page?a=webview://b"}, {"Visit", "https://out.example/"}}),
        kaz::KazHubLink{});
    news->Ctas[0]->OnClick.Invoke();
    auto page = std::dynamic_pointer_cast<kaz::NewsWebviewContext>(scene.AppPopups->PopupContext("CrossPromo"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->TargetURL.Get(), "https://news.example/page?a=https://b");
    EXPECT_TRUE(page->IsPlayable);
    EXPECT_FALSE(page->IsVideo);
    EXPECT_TRUE(OpenedUrls().empty());

    news->Ctas[1]->OnClick.Invoke();
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"https://out.example/"});
    // Both kinds of button report a click, whether the page opens inside or outside. The report
    // carries the id of the news item and doesn't say which button was used.
    ASSERT_EQ(scene.Network->Engagements.size(), 2u);
    EXPECT_EQ(scene.Network->Engagements[0].first, kaz::EngagementTrackingType::news_clicked);
    EXPECT_EQ(scene.Network->Engagements[1].second, std::vector<std::string>{"n1"});

    auto unnamed = hubtest::Campaign("", true, 1, HubScene::Now + 10);
    unnamed->newsData->callToActions.push_back(kaz::KazCta{"Go", "https://out.example/2"});
    // The temporary context lives until the end of this statement, so it still exists while its
    // button is being clicked.
    kaz::KazNewsContext(unnamed, {}).Ctas[0]->OnClick.Invoke();
    EXPECT_EQ(scene.Network->Engagements.size(), 2u) << "no news id, no report";
}

}  // namespace
