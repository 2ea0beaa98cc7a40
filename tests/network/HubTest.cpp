// The hub: its first tab, the tab rules and the accounts tab's tap count, the
// news tab and its unread count, account deletion, a fresh save, the support
// mail, the social links, the hand-over of its popup manager and the root's
// hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HubScene.h"
#include "engine/Settings.h"
#include "framework/GenericConfirmPopupContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/kaz/KazCampaignPayloads.h"

namespace {

using hubtest::Campaign;
using hubtest::HubScene;
using hubtest::User;
using kaz::KazContext;

// Names every tab whose flag is set, joined by "+". Two tabs shown at once give text such as
// "auth+games", which matches no single name, so each comparison also checks that the other tabs
// are hidden.
std::string shownTab(const KazContext& hub) {
    std::vector<std::string> shown;
    if (hub.GameSettingsDisplayed) shown.push_back("settings");
    if (hub.AuthDisplayed) shown.push_back("auth");
    if (hub.GamesDisplayed) shown.push_back("games");
    if (hub.VipDisplayed) shown.push_back("vip");
    if (hub.NewsDisplayed) shown.push_back("news");
    std::string text;
    for (const auto& s : shown) text += (text.empty() ? "" : "+") + s;
    return text.empty() ? "none" : text;
}

// The fixture leaves the scene unstarted. Each test calls Start itself, so that a test can replace
// resources first, as the one for the social links does.
class Hub : public ::testing::Test {
protected:
    HubScene scene;
};

// With the prefix "brask" the hub opens on the settings whatever the user and the network are.
// With "QEL" it opens on the accounts tab, but only if the hub has a user and the network is
// ready; if either is missing, no tab is shown.
TEST_F(Hub, TheFirstTabFollowsThePrefixAndTheUser) {
    struct Case {
        const char* prefix;
        bool withUser;
        bool ready;
        const char* tab;
    };
    scene.Start();
    for (const Case& c : {Case{"brask", true, true, "settings"}, Case{"QEL", true, true, "auth"},
                          Case{"QEL", true, false, "none"}, Case{"QEL", false, true, "none"},
                          Case{"brask", false, false, "settings"}}) {
        SCOPED_TRACE(std::string(c.prefix) + (c.withUser ? " user" : " no user") + (c.ready ? " ready" : ""));
        scene.Configure(std::string(R"({"GamePrefix": ")") + c.prefix + "\"}");
        // The network holds a user in every round, even when the hub is built without one. The row
        // "QEL", no user, ready therefore shows that the first tab depends on the user handed to
        // the hub, not on the network's.
        scene.Network->Hold(User("kaz-1"), c.ready);
        auto hub = std::make_shared<KazContext>(c.withUser ? User("kaz-1") : nullptr);
        EXPECT_EQ(shownTab(*hub), c.tab);
        EXPECT_TRUE(hub->GamesTabAvaible);
        EXPECT_EQ(hub->GameOverview.Get() != nullptr, c.withUser);
        EXPECT_TRUE(scene.HubOpen().empty());  // no popup manager yet: nothing opens
    }
}

TEST_F(Hub, TabsNeedAReadyNetworkWithAUserOrSayItIsNotAvailable) {
    scene.Start();
    // The network knows the user but is not ready. Having a user is not enough for the four tabs
    // below.
    scene.Network->Hold(User("kaz-1"), false);
    auto hub = scene.MakeHub(User("kaz-1"));
    hub->OpenGames.Invoke();  // before the hand-over: no tab, no message
    EXPECT_EQ(shownTab(*hub), "none");
    EXPECT_TRUE(scene.HubOpen().empty());

    scene.Frames.Step();
    // The loop below dereferences the hub's popups and expects messages there, so the hand-over
    // has to be complete before it starts.
    ASSERT_EQ(hub->HubPopupManager(), scene.HubPopups);
    for (auto* command : {&hub->OpenAuth, &hub->OpenGames, &hub->OpenVip, &hub->OpenNews}) {
        SCOPED_TRACE(command->Name());
        // Closing everything first makes sure that the message found below was opened by this
        // command and not left over from the one before.
        scene.HubPopups->CloseAllPopups();
        command->Invoke();
        EXPECT_EQ(shownTab(*hub), "none");
        const auto message = scene.HubPopup<pryl::GenericPopupContext>("Generic");
        ASSERT_TRUE(message);
        EXPECT_EQ(message->Title.Get(), "KazNotAvailableTitle");
        EXPECT_EQ(message->Text.Get(), "KazNotAvailableText");
    }
    EXPECT_TRUE(scene.AppPopups->IsAnyPopup("KAZ"));  // the message opened inside the hub
    hub->OpenGameSettings.Invoke();                   // needs nothing
    EXPECT_EQ(shownTab(*hub), "settings");

    scene.Network->Hold(nullptr, true);  // ready, but no user
    hub->OpenVip.Invoke();
    // A refused command leaves the tab that was shown in place, here the settings.
    EXPECT_EQ(shownTab(*hub), "settings");

    // The tab shown at this point is the settings, and the list puts them last. So every command
    // in it has to replace a different tab, and none can pass by leaving things as they are.
    scene.Network->Hold(User("kaz-1"), true);
    for (auto [command, tab] : std::vector<std::pair<engine::binding::Command*, std::string>>{
             {&hub->OpenAuth, "auth"}, {&hub->OpenGames, "games"}, {&hub->OpenVip, "vip"},
             {&hub->OpenNews, "news"}, {&hub->OpenGameSettings, "settings"}}) {
        command->Invoke();
        EXPECT_EQ(shownTab(*hub), tab);
    }
}

// Whether the social row exists at the start depends on the remote switch, and cloud save decides
// whether it can exist at all. With both set, taps 1 to 11 on the shown tab must leave the list
// empty, and after 14 taps the row must be there. With cloud save alone the row is there from the
// start; without it, no number of taps brings one.
TEST(HubAccountsTab, TheSocialRowComesWithTheTwelfthTapOnTheShownTabWhenDisabledRemotely) {
    struct Case {
        bool cloudSave;
        bool disabled;
        int rowsAtStart;
        int tapThatAdds;  // on the shown tab; 0: never
    };
    for (const Case& c : {Case{true, true, 0, 12}, Case{true, false, 1, 0}, Case{false, false, 0, 0},
                          Case{false, true, 0, 0}}) {
        SCOPED_TRACE(std::string(c.cloudSave ? "cloud save" : "no cloud save") + (c.disabled ? ", disabled" : ""));
        // Each case needs a new scene because the provider and the configuration are set before
        // Start, which runs once per scene.
        HubScene local;
        // The platform has a social provider only with cloud save (as it registers it).
        if (c.cloudSave)
            local.Extra.emplace_back("Facebook", std::make_shared<testsupport::ScriptedSignInProvider>("facebook"));
        local.Configure(std::string(R"({"UseCloudSave": )") + (c.cloudSave ? "true" : "false") +
                        R"(, "DisableFacebookAuthAndroid": )" + (c.disabled ? "true" : "false") + "}");
        local.Start();
        local.Network->Hold(User("kaz-1"));
        auto hub = local.MakeHub(nullptr);
        // Reads the list through the hub on every call, so a row added by a tap shows up in the
        // next count.
        const auto rows = [&] { return static_cast<int>(hub->AuthOverview.Get()->AuthProviders.size()); };
        EXPECT_EQ(rows(), c.rowsAtStart);
        hub->OpenAuth.Invoke();  // shows the tab: not counted
        EXPECT_EQ(hub->AuthTapCount(), 0);
        // The loop goes two taps past the twelfth, so a hub that added a row on every later tap
        // would end with more than one.
        for (int tap = 1; tap <= 14; ++tap) {
            hub->OpenAuth.Invoke();
            // Cases with 0 skip this check, because the one with the row already there would fail
            // it. Where it applies, a row that comes before the twelfth tap stops the test at
            // once.
            if (c.tapThatAdds && tap < c.tapThatAdds) {
                ASSERT_EQ(rows(), 0) << tap;
            }
        }
        // The count goes on after the twelfth tap; it is neither reset nor held there.
        EXPECT_EQ(hub->AuthTapCount(), 14);
        EXPECT_EQ(rows(), c.cloudSave ? 1 : 0);  // at most the one row
        if (rows()) {
            EXPECT_EQ(hub->AuthOverview.Get()->AuthProviders[0]->AuthMethod.Get(), "Facebook");
        }
    }
}

TEST_F(Hub, OpeningTheNewsStoresTheReadTimeAndReportsTheListAsShown) {
    scene.Start();
    scene.Network->Hold(User("kaz-1"));
    const auto now = HubScene::Now;
    // The read time is stored before the hub is made, because the unread count is already expected
    // right after it. It is kept as text, in seconds.
    engine::Settings::Main().SetString(kaz::KazNews::VESKHUB_NEWS_TIME_READ, std::to_string(now - 100));
    // Three of the five reach the list. "promo" is left out because its second argument marks it
    // as no news, and "future" because it starts 10 seconds after now. With the read time at now -
    // 100, "read" started before it, "same" exactly at it and "fresh" 50 seconds after it, so one
    // item is unread.
    scene.Network->SetCampaigns({Campaign("read", true, now - 200, now + 1000),
                                 Campaign("same", true, now - 100, now + 1000),
                                 Campaign("fresh", true, now - 50, now + 1000),
                                 Campaign("promo", false, now - 50, now + 1000),
                                 Campaign("future", true, now + 10, now + 1000)});
    auto hub = scene.MakeHub(User("kaz-1"));
    auto news = hub->News.Get();
    ASSERT_TRUE(news);
    std::vector<std::string> ids;
    for (const auto& item : news->News) ids.push_back(item->NewsId);
    EXPECT_EQ(ids, (std::vector<std::string>{"read", "same", "fresh"}));
    EXPECT_EQ(news->NewsUnread.Get(), 1);  // read time < start, not equal
    // The unread count is up to date at once, but DisplayNotification follows it in the per-frame
    // update. That is why a step comes before each check of the flag, here and after the tab is
    // opened.
    scene.Frames.Step();
    EXPECT_TRUE(news->DisplayNotification);

    hub->OpenNews.Invoke();
    EXPECT_EQ(shownTab(*hub), "news");
    EXPECT_EQ(news->NewsUnread.Get(), 0);
    EXPECT_EQ(engine::Settings::Main().GetString(kaz::KazNews::VESKHUB_NEWS_TIME_READ), std::to_string(now));
    ASSERT_EQ(scene.Network->Engagements.size(), 1u);
    EXPECT_EQ(scene.Network->Engagements[0].first, kaz::EngagementTrackingType::news_shown);
    // The report names every item in the list, in its order, and not just the one that was unread.
    EXPECT_EQ(scene.Network->Engagements[0].second, ids);
    scene.Frames.Step();
    EXPECT_FALSE(news->DisplayNotification);
    hub->OpenNews.Invoke();  // nothing unread: no second report
    EXPECT_EQ(scene.Network->Engagements.size(), 1u);

    // The next hub counts from the stored time.
    auto next = scene.MakeHub(User("kaz-1"));
    EXPECT_EQ(next->News.Get()->NewsUnread.Get(), 0);
}

// Without campaigns there is no news object at all, so storing the read time can't depend on one.
TEST_F(Hub, AnEmptyNewsListStillStoresTheReadTime) {
    scene.Start();
    scene.Network->Hold(User("kaz-1"));
    auto hub = scene.MakeHub(User("kaz-1"));
    EXPECT_FALSE(hub->News.Get());
    hub->OpenNews.Invoke();
    EXPECT_EQ(engine::Settings::Main().GetString(kaz::KazNews::VESKHUB_NEWS_TIME_READ),
              std::to_string(HubScene::Now));
    // A list that comes later is picked up by the next update, read up to now.
    scene.Network->SetCampaigns({Campaign("old", true, HubScene::Now - 5, HubScene::Now + 5)});
    scene.Frames.Step();
    ASSERT_TRUE(hub->News.Get());
    EXPECT_EQ(hub->News.Get()->NewsUnread.Get(), 0);
    EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Error, "New News found"));
}

TEST_F(Hub, AccountDeletionNeedsTheExactWordAndQuitsAfterTheConfirmation) {
    scene.Start();
    scene.Network->Hold(User("kaz-1"));
    auto hub = scene.MakeHub(User("kaz-1"));
    scene.Frames.Step();
    hub->OnOpenDeleteKazUser.Invoke();
    // The hub itself is the context of the deletion popup, which is why the typed word and
    // CanDelete are fields of the hub.
    EXPECT_EQ(scene.HubPopups->PopupContext("KazAccountDeletion"), hub);
    // The comparison is exact: lower case fails, and so does a space after the word. CanDelete is
    // worked out per frame, so each text needs a step before the check.
    for (const auto& [typed, can] : std::vector<std::pair<std::string, bool>>{
             {"", false}, {"delete", false}, {"DELETE ", false}, {"DELETE", true}}) {
        hub->DeletionConfirmation = typed;
        scene.Frames.Step();
        EXPECT_EQ(hub->CanDelete.Get(), can) << typed;
    }

    hub->OnDeleteKazUser.Invoke();
    ASSERT_EQ(scene.Network->Deletions.size(), 1u);
    // Deletions keeps the callbacks of the requests, and the test plays the network by calling
    // them. Here the answer is a failure: an error is shown and the deletion popup stays open, so
    // the player can try again.
    scene.Network->Deletions[0](false);
    auto failed = scene.HubPopup<pryl::GenericPopupContext>("Generic");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->Title.Get(), "KazError");
    EXPECT_EQ(failed->Text.Get(), "EmailErrorUnhandled");
    EXPECT_TRUE(scene.HubPopups->IsAnyPopup("KazAccountDeletion"));
    // Error and confirmation are both "Generic" popups. The error is closed here so that the
    // lookup after the second try finds the confirmation.
    failed->ClosePopup.Invoke();

    hub->OnDeleteKazUser.Invoke();
    // The first callback stays in the list, so the second request is at index 1.
    scene.Network->Deletions[1](true);
    EXPECT_FALSE(scene.HubPopups->IsAnyPopup("KazAccountDeletion"));
    auto confirmed = scene.HubPopup<pryl::GenericPopupContext>("Generic");
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(confirmed->Title.Get(), "KazAccountDeletionConfirmedTitle");
    // Success alone doesn't quit. The player first sees the confirmation, and closing it is what
    // ends the application.
    EXPECT_FALSE(engine::Application::QuitRequested());
    confirmed->ClosePopup.Invoke();
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(Hub, ATapOnDeleteWithoutTheWordSendsNothing) {
    scene.Start();
    scene.Network->Hold(User("kaz-1"));
    auto hub = scene.MakeHub(User("kaz-1"));
    scene.Frames.Step();
    hub->OnOpenDeleteKazUser.Invoke();
    // The tap comes in the same frame as the typing: no per-frame update between.
    for (const auto& [typed, sent] : std::vector<std::pair<std::string, std::size_t>>{
             {"", 0}, {"delete", 0}, {"DELETE", 1}, {"DELET", 1}}) {
        SCOPED_TRACE(typed);
        hub->DeletionConfirmation = typed;
        hub->OnDeleteKazUser.Invoke();
        EXPECT_EQ(scene.Network->Deletions.size(), sent);
    }
    // The one request was never answered, so nothing has closed the popup yet.
    EXPECT_TRUE(scene.HubPopups->IsAnyPopup("KazAccountDeletion"));
}

TEST_F(Hub, DeletingWithoutANetworkUserFailsAtOnce) {
    scene.Start();
    auto hub = scene.MakeHub(nullptr);
    scene.Frames.Step();
    // The word is right, so the missing user is the only thing that can stop the request. The
    // error comes without any callback, since no request was made that could answer.
    hub->DeletionConfirmation = "DELETE";
    hub->OnDeleteKazUser.Invoke();
    EXPECT_TRUE(scene.Network->Deletions.empty());
    auto failed = scene.HubPopup<pryl::GenericPopupContext>("Generic");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->Title.Get(), "KazError");
}

TEST_F(Hub, AFreshSaveIsStartedOnlyAfterAYes) {
    scene.Start();
    scene.Network->Hold(User("kaz-1"));
    auto hub = scene.MakeHub(User("kaz-1"));
    scene.Frames.Step();
    // "No" has to come first: "yes" closes the hub and starts a new game, and then there would be
    // no open hub for the other round to check.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        hub->OnNewSavegame.Invoke();
        auto question = scene.HubPopup<pryl::GenericConfirmPopupContext>("GenericConfirm");
        ASSERT_TRUE(question);
        (yes ? question->OnConfirm : question->OnAbort).Invoke();
        // The outcome is read after two frames, not directly after the answer.
        scene.Frames.Step(2);
        EXPECT_EQ(scene.AppPopups->IsAnyPopup("KAZ"), !yes);
        EXPECT_EQ(scene.Main->NewGames, yes ? 1 : 0);
    }
}

// The address given with the call comes first, then the configured one, then the built-in one. An
// empty configured address counts as none, which is how the third row reaches the default.
TEST_F(Hub, TheSupportMailGoesToTheGivenConfiguredOrBuiltInAddress) {
    struct Case {
        std::optional<std::string> email;
        std::string configured;
        std::string to;
    };
    scene.Start();
    for (const Case& c : std::vector<Case>{{"help@studio.example", "cfg@studio.example", "help@studio.example"},
                                           {std::nullopt, "cfg@studio.example", "cfg@studio.example"},
                                           {std::nullopt, "", KazContext::DefaultSupportMail}}) {
        SCOPED_TRACE(c.to);
        scene.Configure(R"({"SupportMail": ")" + c.configured + "\"}");
        auto hub = std::make_shared<KazContext>(User("kaz-7"));
        // The record is cleared after the hub is built, so the single entry expected below is the
        // mail and nothing from before.
        engine::Application::ClearRecorded();
        hub->SendEmailToSupport("Help & more", "Hello<br>it breaks<br>", c.email);
        const auto recorded = engine::Application::Recorded();
        ASSERT_EQ(recorded.size(), 1u);
        // rfind with position 0 tests only the start of the text. The address has to be followed
        // directly by "?body=", so the order of the draft's parts is fixed as well.
        EXPECT_EQ(recorded[0].Value.rfind("mailto:" + c.to + "?body=", 0), 0u) << recorded[0].Value;
        const auto draft = engine::Application::ParseMailto(recorded[0].Value);
        ASSERT_TRUE(draft);
        EXPECT_EQ(draft->To, c.to);
        // A raw "&" would end the subject at "Help ", because it separates the parts of the draft.
        // The full text coming back shows that it was encoded.
        EXPECT_EQ(draft->Subject, "Help & more");
        // Each "<br>" becomes a line break. The text ends with one, and the footer starts with
        // another, which gives the empty line before the 48 dashes. The last line carries the id
        // of the hub's user.
        EXPECT_EQ(draft->Body, "Hello\nit breaks\n\n" + std::string(48, '-') + "\nKazUserId: kaz-7\n");
    }
    // An address cannot add parts of its own to the draft.
    auto hub = std::make_shared<KazContext>(nullptr);
    engine::Application::ClearRecorded();
    // The address brings its own "?subject=x". The parsed subject must still be "s", the one
    // passed to the call.
    hub->SendEmailToSupport("s", "b", std::string("a@b.example?subject=x"));
    const auto draft = engine::Application::ParseMailto(engine::Application::Recorded().at(0).Value);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->Subject, "s");
    // Without a user the id line stays in the mail with nothing after the colon.
    EXPECT_EQ(draft->Body, "b\n" + std::string(48, '-') + "\nKazUserId: \n");
}

TEST_F(Hub, TheHubFollowsTheNetworksUserChanges) {
    scene.Start();
    scene.Network->Hold(User("kaz-1"));
    auto hub = scene.MakeHub(User("kaz-1"));
    // The three objects are kept so that pointer comparison can tell a part that was rebuilt from
    // one that was left alone: after the change, saves and VIP are new objects and the games are
    // the same one.
    const auto games = hub->GameOverview.Get();
    const auto saves = hub->SaveGames.Get();
    const auto vip = hub->VipOverview.Get();
    scene.Network->Change(User("kaz-2"));
    EXPECT_EQ(hub->User()->id, "kaz-2");
    EXPECT_EQ(hub->GameOverview.Get(), games);  // the games keep the first user's
    EXPECT_NE(hub->SaveGames.Get(), saves);
    EXPECT_EQ(hub->SaveGames.Get()->User()->id, "kaz-2");
    EXPECT_NE(hub->VipOverview.Get(), vip);
    // Taken again after the first change, because the null user below must leave the newest object
    // in place, not the original one.
    const auto newer = hub->SaveGames.Get();
    scene.Network->Change(nullptr);
    EXPECT_FALSE(hub->User());
    EXPECT_EQ(hub->SaveGames.Get(), newer);  // a null user changes nothing else
    EXPECT_TRUE(scene.Log.Contains("KazUserChanged kaz-2"));
}

// The hub is built without a user and starts on no tab. The platform's call opens it in the app's
// popup manager and selects the accounts tab, which the ready network with a user allows.
TEST_F(Hub, NewerSavesOpenTheHubOnTheAccountsTab) {
    scene.Start();
    scene.Network->Hold(User("kaz-1"));
    auto hub = std::make_shared<KazContext>(nullptr);
    EXPECT_EQ(shownTab(*hub), "none");
    scene.Platform->InvokeOnNewerSaveGamesAvailable();
    EXPECT_TRUE(scene.AppPopups->IsAnyPopup("KAZ"));
    EXPECT_EQ(shownTab(*hub), "auth");
}

TEST_F(Hub, SocialLinksComeFromTheResourceInOrder) {
    // Only the list under "kaz" is used; "other" is there to be ignored. The 7 at the end is valid
    // JSON but no link, and it must not cost the two entries before it.
    engine::Assets::Override("SocialLinks", R"({"other": [{"Method": "x"}],
        "kaz": [{"Method": "Discord", "Icon": "discord", "Url": "https://discord.example/qel", "Cta": "Join"},
                {"Method": "Web", "Icon": "web", "Url": "https://qel.example", "Cta": "Visit"}, 7]})");
    scene.Start();
    auto hub = std::make_shared<KazContext>(nullptr);
    ASSERT_EQ(hub->Socials.size(), 2u);  // the entry that is no link is skipped
    EXPECT_EQ(hub->Socials[0]->Method.Get(), "Discord");
    EXPECT_EQ(hub->Socials[1]->Cta.Get(), "Visit");
    engine::Application::ClearRecorded();
    hub->Socials[0]->OnClick.Invoke();
    ASSERT_EQ(engine::Application::Recorded().size(), 1u);
    EXPECT_EQ(engine::Application::Recorded()[0].Value, "https://discord.example/qel");

    // An empty text, a list at the top level, a "kaz" that is no list and text that isn't JSON all
    // give a hub without links, not an error.
    for (const char* resource : {"", "[1, 2]", R"({"kaz": "none"})", "not json"}) {
        SCOPED_TRACE(resource);
        if (*resource) engine::Assets::Override("SocialLinks", resource);
        else engine::Assets::Override("SocialLinks", "");
        // The resource is read when a hub is built, so each round needs a new one to see its own
        // override.
        EXPECT_EQ(std::make_shared<KazContext>(nullptr)->Socials.size(), 0u);
    }
}

TEST_F(Hub, TheSetterHandsTheHubItsPopupManagerOnlyWhileItShowsIt) {
    scene.Start();
    auto hub = scene.MakeHub(nullptr);
    EXPECT_FALSE(hub->HubPopupManager());
    scene.Frames.Step();
    EXPECT_EQ(hub->HubPopupManager(), scene.HubPopups);
    EXPECT_EQ(scene.Setter->LastHub(), hub.get());
    // Opens the hub's popup with a context that is no hub. The setter has to notice this in its
    // next frame and let go of the hub it knew, not keep the old pointer.
    scene.AppPopups->OpenPopup("KAZ", std::make_shared<pryl::GenericPopupContext>(nullptr, "t", "x"));
    scene.Frames.Step();
    EXPECT_FALSE(scene.Setter->LastHub());
    // A hub popup manager the scene has dropped is not used any more.
    scene.Frames.Engine().Destroy(scene.HubObject);
    scene.Frames.Step();
    EXPECT_FALSE(hub->HubPopupManager());
    hub->OnNewSavegame.Invoke();  // nothing to show it on: no crash, nothing opens
}

// IsLoading is worked out per frame from two flags, either of which is enough, so each change
// needs a step before it can be seen.
TEST_F(Hub, IsLoadingFollowsTheSlotSaveAndTheEmailScreens) {
    scene.Start();
    auto hub = scene.MakeHub(nullptr);
    scene.Frames.Step();
    EXPECT_FALSE(hub->IsLoading);
    hub->SaveInProgress = true;
    scene.Frames.Step();
    EXPECT_TRUE(hub->IsLoading);
    // The slot flag is cleared in the same frame in which the email flag is set. IsLoading being
    // true afterwards can then only come from the email screens.
    hub->SaveInProgress = false;
    hub->EmailAuth.Get()->SyncInProgress = true;
    scene.Frames.Step();
    EXPECT_TRUE(hub->IsLoading);
}

TEST_F(Hub, TheRootMakesHubsThroughTheInstalledHooks) {
    scene.Start();
    // The hooks have to be installed before the root is built, because the root's Kaz is expected
    // to hold a hub right after construction.
    kaz::KazContext::InstallHubModels();
    scene.Network->Hold(User("kaz-1"));
    class Root : public pryl::GameContext {};
    Root root;
    auto hub = std::dynamic_pointer_cast<KazContext>(root.Kaz.Get());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->User()->id, "kaz-1");
    // The hub made by the root also takes later users from the network, without the test passing
    // them on.
    scene.Network->Deliver(User("kaz-9"));
    EXPECT_EQ(hub->User()->id, "kaz-9");
}

}  // namespace
