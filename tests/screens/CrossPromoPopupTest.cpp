// The one-time promotion of another target on the world map: when it is
// offered, and how the link and the cancel button consume it for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "framework/SerializedSaveType.h"
#include "game/QelGameSave.h"
#include "game/Zone.h"
#include "game/screens/QelCrossPromoContext.h"
#include "framework/kaz/KazUser.h"
#include "network/CrossPromoContext.h"
#include "network/KazContext.h"
#include "widgets/PopupViewHost.h"

namespace {

using qel::display::PromotedSites;
using qel::display::QelCrossPromoContext;

// This zone is still locked in a new game, which is why the LockedZone case expects no offer. The
// delay test unlocks it by hand.
constexpr const char* Quarry = "World0_Region0_Zone1";

// Wraps a complete running game whose remote settings are chosen per test. The root reaches the
// promotion through members named DiscordPopup, yet the promotion they carry is the Brask one, so
// commands use the first name while events, settings and save records use the second.
class CrossPromo {
public:
    // The settings go in at construction because the game is started from them. The popup is
    // registered under its own name, the one by which the tests later ask the popup stack whether
    // it is open.
    explicit CrossPromo(testsupport::GameHarness::Values consts) : f(consts) {
        pryl::PopupViewHost::AddPopup(f.Popups, {.Name = QelCrossPromoContext::PopupName,
                                                 .Path = QelCrossPromoContext::PopupName,
                                                 .TickModel = false});
    }
    // Reads the root afresh at each call. Restart makes a new root, so a reference taken before a
    // restart must not be used after it.
    QelCrossPromoContext& Promo() { return *f.Root->DiscordPopup.Get(); }
    bool Available() const { return f.Root->DiscordPopupAvailable.Get(); }
    int Tracked(const std::string& event) const {
        int n = 0;
        for (const auto& call : f.Tracking.Provider->Calls()) n += call == "Event " + event;
        return n;
    }
    // The request record belongs to the application and not to this object. Tests compare the
    // complete list, in order, so it has to be empty when a test begins.
    std::vector<std::string> OpenedUrls() const {
        std::vector<std::string> urls;
        for (const auto& record : engine::Application::Recorded())
            if (record.Kind == engine::ApplicationRequest::OpenUrl) urls.push_back(record.Value);
        return urls;
    }
    // Looks at the saved data itself and not at the promotion's own state, so it proves that
    // consuming reached the save.
    bool SaveHadPromo(const std::string& name) const {
        return f.Data.CurrentData->Savedata->PastPromotions().Contains(name);
    }

    rootfixture::RootFixture f;
};

// The remote value is the raw text of the setting, so its quotation marks are part of it: the
// literal \"Never\" arrives as a quoted string.
struct DueCase {
    const char* name;
    const char* remote;
    bool offered;
};

class CrossPromoDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(CrossPromoDue, TheRemoteSettingSaysWhetherThePromotionIsOffered) {
    const auto& c = GetParam();
    CrossPromo p({{"ShowBraskPromo", c.remote}});
    // Three frames give an offer that was announced on each tick the chance to show up as a count
    // of 3 where 1 is expected.
    p.f.Frames.Step(3);
    EXPECT_EQ(p.Available(), c.offered);
    EXPECT_EQ(p.Tracked("BraskCrossPromoVisible"), c.offered ? 1 : 0) << "announced once, not every tick";
}

// Never and an empty text switch the offer off, Instant makes it at once, and other texts are
// taken as a zone id that must be unlocked. A zone that does not exist counts as not unlocked. The
// last argument turns the case name into the test name, so names must be unique and hold just
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Remote, CrossPromoDue,
                         ::testing::Values(DueCase{"Never", "\"Never\"", false}, DueCase{"Empty", "\"\"", false},
                                           DueCase{"Instant", "\"Instant\"", true},
                                           DueCase{"UnlockedZone", "\"World0_Region0_Zone0\"", true},
                                           DueCase{"LockedZone", "\"World0_Region0_Zone1\"", false},
                                           DueCase{"UnknownZone", "\"Nowhere\"", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrossPromoPopup, AZoneInTheSettingDelaysTheOfferUntilItIsUnlocked) {
    CrossPromo p({{"ShowBraskPromo", "\"World0_Region0_Zone1\""}});
    std::vector<bool> heard;
    // A second promotion besides the root's, built here so that its callback can be recorded. The
    // test ticks it by hand and runs no frames, so the number of entries equals the number of
    // calls made.
    auto promo = std::make_shared<QelCrossPromoContext>(p.f.Game.Game.get(), p.f.Root.get(), PromotedSites::Brask,
                                                        [&](bool available) { heard.push_back(available); });
    promo->Update(0);
    promo->Update(0);
    EXPECT_EQ(heard, (std::vector<bool>{false, false})) << "told on every tick while not due";

    p.f.Game.World().Zones.At(Quarry)->Unlocked = true;
    // Two more ticks add a single entry: the first reports true, and the second finds the offer
    // already made and stays silent.
    promo->Update(0);
    promo->Update(0);
    EXPECT_EQ(heard, (std::vector<bool>{false, false, true})) << "then once, and no more";
    EXPECT_TRUE(promo->CrossPromoAvailable());
}

TEST(CrossPromoPopup, TheButtonOpensThePopupAndItsCloseButtonClosesIt) {
    CrossPromo p({{"ShowBraskPromo", "\"Instant\""}});
    p.f.Frames.Step(2);
    ASSERT_TRUE(p.f.Root->InvokeCommand("DiscordPopup.OnOpenPopup"));
    EXPECT_TRUE(p.f.Popups.IsTopPopup(std::string(QelCrossPromoContext::PopupName)));
    EXPECT_EQ(p.Tracked("BraskCrossPromoOpened"), 1);
    ASSERT_TRUE(p.f.Root->InvokeCommand("DiscordPopup.OnClosePopup"));
    EXPECT_FALSE(p.f.Popups.IsAnyPopup(QelCrossPromoContext::PopupName));
    // These frames give the offer time to disappear if closing the popup counted as consuming it.
    p.f.Frames.Step(2);
    EXPECT_TRUE(p.Available()) << "closing is not consuming";
}

// The urls are the complete list expected to be opened; an empty one means the button must open
// nothing.
struct ConsumeCase {
    const char* name;
    const char* command;
    const char* event;
    std::vector<std::string> urls;
};

class CrossPromoConsume : public ::testing::TestWithParam<ConsumeCase> {};

TEST_P(CrossPromoConsume, LinkAndCancelConsumeThePromotionForGood) {
    const auto& c = GetParam();
    CrossPromo p({{"ShowBraskPromo", "\"Instant\""}, {"BraskStoreId", "\"com.example.brask\""}});
    // Created before the button is pressed, since the sink can capture just what is logged while
    // it exists.
    engine::CapturingLogSink log;
    p.f.Frames.Step(2);
    ASSERT_TRUE(p.Available());
    // The popup is opened first so that its closing by the link or the cancel button can be
    // observed; otherwise the check for no popup would pass without proving anything.
    p.Promo().OnOpenPopup();

    ASSERT_TRUE(p.f.Root->InvokeCommand(std::string("DiscordPopup.") + c.command));
    EXPECT_EQ(p.Tracked(c.event), 1);
    EXPECT_FALSE(p.Available());
    EXPECT_FALSE(p.f.Popups.IsAnyPopup(QelCrossPromoContext::PopupName));
    EXPECT_TRUE(p.SaveHadPromo("Brask")) << "recorded in the save";
    EXPECT_EQ(p.OpenedUrls(), c.urls);
    for (const auto& url : c.urls) EXPECT_TRUE(log.Contains("Open URL " + url));

    p.f.Frames.Step(3);
    EXPECT_FALSE(p.Available());
    // The frames before this show that the same root stays silent. The restart then shows that the
    // record in the save is enough, with none of the old root's state left.
    p.f.Restart();
    p.f.Frames.Step(3);
    EXPECT_FALSE(p.Available()) << "a new root offers it no more";
    EXPECT_EQ(p.Tracked("BraskCrossPromoVisible"), 1);
}

// The link case expects the store id from the settings set into a market address, while cancel
// expects no address at all. Both must leave the same record behind.
INSTANTIATE_TEST_SUITE_P(
    Buttons, CrossPromoConsume,
    ::testing::Values(ConsumeCase{"Link", "OnOpenLink", "BraskCrossPromoClicked",
                                  {"market://details?id=com.example.brask"}},
                      ConsumeCase{"Cancel", "OnCancelPromo", "BraskCrossPromoCancelled", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrossPromoPopup, AnAvailablePromotionIsAnnouncedAgainByANewRoot) {
    CrossPromo p({{"ShowBraskPromo", "\"Instant\""}});
    p.f.Frames.Step(2);
    p.f.Restart();
    // Availability is worked out by ticks and does not carry over, so a new root starts without an
    // offer until its first frames have run.
    EXPECT_FALSE(p.Available());
    p.f.Frames.Step(2);
    EXPECT_TRUE(p.Available());
    // The tracking record outlives the restart, so it holds one announcement per root, two in all.
    EXPECT_EQ(p.Tracked("BraskCrossPromoVisible"), 2);
}

TEST(CrossPromoPopup, TheCommunityTargetOpensItsInviteLink) {
    CrossPromo p({{"ShowDiscordPromo", "\"Instant\""}, {"DiscordInviteLink", "\"https://discord.example/invite\""}});
    bool available = false;
    // The root holds the other promotion, so this one is built by hand. Its callback writes to a
    // local declared earlier, which therefore outlives the promotion.
    QelCrossPromoContext promo(p.f.Game.Game.get(), p.f.Root.get(), PromotedSites::Discord,
                               [&](bool value) { available = value; });
    EXPECT_EQ(promo.ShowPromoName(), "ShowDiscordPromo");
    promo.Update(0);
    ASSERT_TRUE(available);
    EXPECT_EQ(p.Tracked("DiscordCrossPromoVisible"), 1);
    promo.OnOpenLink();
    EXPECT_EQ(p.Tracked("DiscordCrossPromoClicked"), 1);
    EXPECT_FALSE(available);
    // The invite link is opened exactly as configured, unlike the store id, which is first made
    // into an address.
    EXPECT_EQ(p.OpenedUrls(), std::vector<std::string>{"https://discord.example/invite"});
    EXPECT_TRUE(p.SaveHadPromo("Discord"));
    EXPECT_FALSE(p.SaveHadPromo("Brask")) << "each target keeps its own record";
}

TEST(CrossPromoPopup, ALinkMissingFromTheSettingsOpensNothingButStillConsumes) {
    CrossPromo p({{"ShowBraskPromo", "\"Instant\""}});
    engine::CapturingLogSink log;
    p.f.Frames.Step(2);
    // The store id was left out of the settings, so no address can be built. The promotion is
    // still used up, and a missing link shows itself as a warning instead of an offer that stays
    // for good.
    p.Promo().OnOpenLink();
    EXPECT_TRUE(p.OpenedUrls().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no link"));
    EXPECT_FALSE(p.Available());
    EXPECT_TRUE(p.SaveHadPromo("Brask"));
}

TEST(CrossPromoPopup, TheVideoIsTrackedAndOpensNothingWithoutAGameInTheHub) {
    CrossPromo p({{"ShowBraskPromo", "\"Instant\""}, {"CrossPromoVideoURL", "\"https://video.example/v\""}});
    p.f.Frames.Step(2);
    ASSERT_TRUE(p.f.Root->InvokeCommand("DiscordPopup.OnShowCrossPromoVideo"));
    // The event counts the request for a video, and is sent even though there is no game whose
    // video could be shown.
    EXPECT_EQ(p.Tracked("CrossPromoVideo"), 1);
    EXPECT_FALSE(p.f.Popups.IsAnyPopup("CrossPromo"));
    EXPECT_TRUE(p.Available()) << "the video does not consume the promotion";
}

TEST(CrossPromoPopup, TheVideoShowsTheHubsFirstGameWithTheConfiguredAddress) {
    CrossPromo p({{"ShowBraskPromo", "\"Instant\""}, {"CrossPromoVideoURL", "\"https://video.example/v\""}});
    pryl::PopupViewHost::AddPopup(p.f.Popups, {.Name = "CrossPromo", .Path = "CrossPromo", .TickModel = false});
    auto user = std::make_shared<kaz::KazUser>();
    user->id = "kaz-1";
    kaz::KazCrossPromoGameDefinition first, second;
    first.id = "brask";
    // The first game gets a video and a playable address of its own, so the checks below can tell
    // them apart from the configured video. The second game is there to show that the first one is
    // taken.
    first.videoUrl.Set("android", "https://games.example/brask.mp4");
    first.playableUrl = "https://games.example/brask/play";
    second.id = "other";
    user->crossPromotions = {first, second};
    // Replaces the root's network context before the frames and the command run, so the command
    // finds a user with promoted games.
    p.f.Root->Kaz = std::make_shared<kaz::KazContext>(user);
    engine::CapturingLogSink log;
    p.f.Frames.Step(2);

    ASSERT_TRUE(p.f.Root->InvokeCommand("DiscordPopup.OnShowCrossPromoVideo"));
    EXPECT_EQ(p.Tracked("CrossPromoVideo"), 1);
    // The popup stack hands out a general context; the cast also checks that the video popup was
    // opened with the expected type.
    auto shown = std::dynamic_pointer_cast<kaz::CrossPromoContext>(p.f.Popups.PopupContext("CrossPromo"));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->IsVideo);
    EXPECT_FALSE(shown->IsPlayable);
    EXPECT_EQ(shown->TargetURL.Get(), "https://video.example/v") << "the deployment's video, not the game's";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "KazGameContext::OpenVideo https://video.example/v"));
}

}  // namespace
