/*
 * Drives a game's root context through its dealings with the network: availability, the user's
 * saves, hourly news and running promotions. The fixture builds a popup scene, hangs a main
 * component and a scripted network on one object, and fills the static hooks through which the
 * context makes its hub and promotion models. A root has to be created after that, since it takes
 * the user and builds its hub on construction. Tests then call the root or emit the network's
 * signals and look at bindings, popups and counters. The last test uses no fixture and covers a
 * context whose hooks are empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "framework/Constants.h"
#include "framework/GameContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/TembricTime.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazUser.h"
#include "support/PopupScene.h"
#include "support/RecordingTrackingProvider.h"

namespace {

using Names = std::vector<std::string>;

class Root : public pryl::GameContext {};

// Keeps the user it was given, so a test can tell whether the hub was updated or built anew.
class HubModel : public engine::binding::Context {
public:
    std::shared_ptr<kaz::KazUser> User;
};

// Stores the two callbacks without calling them, so a test decides when the popup opens or closes,
// even after the root is gone. Updates counts the ticks, whoever sends them.
class UpdatedPromoModel : public pryl::UpdatedContext {
public:
    std::shared_ptr<kaz::KazCampaign> Campaign;
    std::function<void()> Open, Close;
    int Updates = 0;
    void Update(float) override { ++Updates; }
};

std::shared_ptr<kaz::KazUser> userWithSaves(int saves) {
    auto user = std::make_shared<kaz::KazUser>();
    user->id = "u" + std::to_string(saves);
    user->gameUsers.Set("qel", std::vector<kaz::KazGameUser>(static_cast<std::size_t>(saves)));
    // Three saves of another game are always present. A count over all games would find 4 for a
    // user with one save here and wrongly report several.
    user->gameUsers.Set("other", std::vector<kaz::KazGameUser>(3));
    return user;
}

class GameContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The popup manager and the network must be in place before a test creates its root, and
        // the override before the constants that read it.
        main.SetPopupManager(&scene.Popups);
        main.UseKazManager(&network);
        scene.AddPopup({.Name = "KAZ", .Path = "Kaz"});
        // With TickModel off, the popup's view does not update the model. The root does that, and
        // a second source would tick it twice per frame.
        scene.AddPopup({.Name = "KazPopupProgress", .Path = "Promo", .TickModel = false});
        engine::Assets::Override("Consts", R"({"GamePrefix": "QEL"})");
        constants = std::make_unique<pryl::Constants>();
        auto& hooks = pryl::GameContext::Network();
        hooks.MakeHub = [this](const std::shared_ptr<kaz::KazUser>& user) {
            ++hubsMade;
            auto hub = std::make_shared<HubModel>();
            hub->User = user;
            return hub;
        };
        // Changes the user of an existing hub. The cast is unchecked and relies on MakeHub above,
        // which creates nothing but HubModel.
        hooks.SetHubUser = [](engine::binding::Context& hub, const std::shared_ptr<kaz::KazUser>& user) {
            static_cast<HubModel&>(hub).User = user;
        };
        hooks.MakeRunningPromo = [](pryl::GameContext&, const pryl::GameContext::Campaigns& campaigns,
                                    std::function<void()> open, std::function<void()> close) {
            auto promo = std::make_shared<UpdatedPromoModel>();
            // Takes the first campaign of the list passed in, so the caller must never pass an
            // empty one; at() would throw.
            promo->Campaign = campaigns.at(0);
            promo->Open = std::move(open);
            promo->Close = std::move(close);
            return promo;
        };
    }
    // The hooks are static and hold a lambda that captures this fixture, so they are emptied
    // before it is destroyed.
    void TearDown() override { pryl::GameContext::Network() = {}; }

    testsupport::PopupScene scene;
    testsupport::RecordingTracking tracking;
    // The order of these members matters: the object comes from the scene's engine, and the two
    // components are added to that object.
    engine::GameObject& appObject = scene.Frames.Engine().CreateGameObject("Main");
    testsupport::StubMain& main = appObject.AddComponent<testsupport::StubMain>();
    testsupport::ScriptedKazManager& network = appObject.AddComponent<testsupport::ScriptedKazManager>();
    std::unique_ptr<pryl::Constants> constants;
    int hubsMade = 0;
};

TEST_F(GameContextTest, TheNetworkIsNotAvailableWhileTheTrustedClockHasFailed) {
    auto& clock = scene.Frames.Engine().CreateGameObject("Clock").AddComponent<pryl::TembricTime>();
    Root root;
    root.SetPopupManager(&scene.Popups);
    EXPECT_TRUE(root.KazAvailable.Get());  // until the first update

    // A new clock counts as failed until the flag is cleared below, and the root notices it only
    // in Update.
    root.Update(0);
    EXPECT_FALSE(root.KazAvailable.Get());
    // While the network is not available, the command shows a message popup in place of the hub.
    // It neither asks for news nor records an event.
    root.OpenKaz.Invoke();
    ASSERT_TRUE(scene.Popups.IsTopPopup(std::string("Generic")));
    auto message = std::dynamic_pointer_cast<pryl::GenericPopupContext>(scene.Popups.PopupContext("Generic"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Title.Get(), "KazNotAvailableTitle");
    EXPECT_EQ(message->Text.Get(), "KazNotAvailableText");
    EXPECT_EQ(network.NewsRequests, 0);
    EXPECT_TRUE(tracking.Provider->Calls().empty());

    clock.failed = false;
    root.Update(0);
    EXPECT_TRUE(root.KazAvailable.Get());
    root.OpenKaz.Invoke();
    // The same command now does its full work: one news request, one tracked event, and the popup
    // showing the root's own hub model.
    EXPECT_EQ(network.NewsRequests, 1);
    EXPECT_EQ(tracking.Provider->Calls(), (Names{"Event KazOpenPopup"}));
    EXPECT_TRUE(scene.Popups.IsTopPopup(std::string("KAZ")));
    EXPECT_EQ(scene.Popups.PopupContext("KAZ"), root.Kaz.Get());
}

TEST_F(GameContextTest, SeveralSavesOfThisGameAreCountedUnderItsPrefix) {
    EXPECT_FALSE(pryl::GameContext::KazUserHasMultipleSavegames(nullptr));
    EXPECT_FALSE(pryl::GameContext::KazUserHasMultipleSavegames(userWithSaves(1)));
    EXPECT_TRUE(pryl::GameContext::KazUserHasMultipleSavegames(userWithSaves(2)));

    // The user is set before the root exists, so no signal announces it; the root has to ask the
    // network for it when it is built.
    network.SetUser(userWithSaves(2));
    Root root;
    EXPECT_TRUE(root.HasMultipleSavegames.Get());
    auto hub = std::dynamic_pointer_cast<HubModel>(root.Kaz.Get());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->User, network.KazUser());

    auto single = userWithSaves(1);
    network.OnKazUserAvailable.Emit(single);
    EXPECT_FALSE(root.HasMultipleSavegames.Get());
    // The hub fetched earlier has the new user, so the signal updated it in place and views bound
    // to it stay valid.
    EXPECT_EQ(hub->User, single);
    // The new user comes first and the previous one second. Swapped, the result would be false, as
    // the previous user has a single save.
    network.OnKazUserChanged.Emit(userWithSaves(3), single);
    EXPECT_TRUE(root.HasMultipleSavegames.Get());
}

TEST_F(GameContextTest, NewsAreAskedForHourlyAndRebuildTheHubOnce) {
    Root root;
    const auto firstHub = root.Kaz.Get();
    network.OnKazNewNews.Emit();  // not asked for: nothing changes
    EXPECT_EQ(root.Kaz.Get(), firstHub);

    root.UpdateNews(1800);
    // 1800 + 1800 = 3600 seconds reaches the limit without passing it; the one second added next
    // makes 3601 and sends the request.
    root.UpdateNews(1800);
    EXPECT_EQ(network.NewsRequests, 0);  // exactly an hour is not more than an hour
    root.UpdateNews(1);
    EXPECT_EQ(network.NewsRequests, 1);
    root.UpdateNews(4000);
    EXPECT_EQ(network.NewsRequests, 1);  // the news have not arrived yet

    // This signal answers the open request, so a second hub is made. It also closes the request,
    // and the next signal therefore leaves the count at 2.
    network.OnKazNewNews.Emit();
    EXPECT_NE(root.Kaz.Get(), firstHub);
    EXPECT_EQ(hubsMade, 2);
    network.OnKazNewNews.Emit();
    EXPECT_EQ(hubsMade, 2);
}

TEST_F(GameContextTest, EachRunningPromotionGetsAPopupModel) {
    Root root;
    pryl::GameContext::Campaigns promos;
    for (const char* id : {"spring", "summer"}) {
        auto campaign = std::make_shared<kaz::KazCampaign>();
        campaign->campaignid = id;
        promos.push_back(campaign);
    }
    root.OnRunningPromosChanged(&promos);
    // A null list means no change, so the two models made from the first call remain.
    root.OnRunningPromosChanged(nullptr);  // changes nothing
    ASSERT_EQ(root.RunningPromos.size(), 2u);
    auto second = std::dynamic_pointer_cast<UpdatedPromoModel>(root.RunningPromos[1]);
    EXPECT_EQ(second->Campaign->campaignid, std::optional<std::string>("summer"));

    // Opening the second model must show that very model and not the first, so each callback has
    // to be tied to its own promotion.
    second->Open();
    EXPECT_TRUE(scene.Popups.IsTopPopup(std::string("KazPopupProgress")));
    EXPECT_EQ(scene.Popups.PopupContext("KazPopupProgress"), root.RunningPromos[1]);

    root.Update(0.5f);
    root.Update(0.5f);
    EXPECT_EQ(second->Updates, 2);  // ticked by the root, not by its view
    // Three frames pass with the popup open and the count stays at 2.
    scene.Frames.Step(3);
    EXPECT_EQ(second->Updates, 2);

    second->Close();
    EXPECT_TRUE(scene.Popups.IsStackEmpty());
}

TEST_F(GameContextTest, APromotionPopupThatOutlivesItsRootDoesNothing) {
    pryl::GameContext::Campaigns promos{std::make_shared<kaz::KazCampaign>()};
    std::shared_ptr<UpdatedPromoModel> promo;
    {
        Root root;
        root.OnRunningPromosChanged(&promos);
        promo = std::dynamic_pointer_cast<UpdatedPromoModel>(root.RunningPromos[0]);
    }
    // The root that supplied both callbacks has been destroyed, while the model lives on through
    // the test's pointer. The callbacks have to notice this and do nothing, as using the root here
    // would read freed memory.
    promo->Open();
    promo->Close();
    EXPECT_TRUE(scene.Popups.IsStackEmpty());
}

TEST(GameContextNeutral, WithoutTheNetworksModelsTheBindingsStayEmpty) {
    testsupport::PopupScene scene;
    Root root;
    EXPECT_EQ(root.Kaz.Get(), nullptr);
    EXPECT_FALSE(root.HasMultipleSavegames.Get());
    pryl::GameContext::Campaigns promos{std::make_shared<kaz::KazCampaign>()};
    // Without a hook to make promotion models, the campaign is skipped and no empty pointer is
    // added to the list.
    root.OnRunningPromosChanged(&promos);
    EXPECT_TRUE(root.RunningPromos.empty());
    root.Update(1);
    EXPECT_FALSE(root.KazAvailable.Get());  // no trusted clock
    EXPECT_FALSE(root.IsLoading.Get());
}

}  // namespace
