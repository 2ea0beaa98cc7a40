/*
 * Ties the root screen model to the network manager found through the application object. The
 * constructor makes the hub's model through the Network() hooks and subscribes to user and news
 * signals, which later refresh Kaz and HasMultipleSavegames. UpdateNews and onNewNews share
 * updatedNews: one raises it when it asks for news, the other rebuilds the hub and lowers it. Hub
 * and promotion popups open in the application's popup manager, while the "not available" message
 * uses the one given to SetPopupManager.
 */
#include "framework/GameContext.h"

#include <cctype>

#include "engine/Log.h"
#include "engine/Text.h"
#include "framework/Constants.h"
#include "framework/GenericPopupContext.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "framework/TembricTime.h"
#include "framework/kaz/KazManager.h"
#include "framework/kaz/KazUser.h"
#include "framework/Tracking.h"

namespace pryl {

namespace {

// Looked up anew on each call; null without an application object, so callers check the result.
kaz::KazManager* kazManager() {
    auto* app = PrylMain<>::Instance();
    return app ? app->KazManager() : nullptr;
}

std::shared_ptr<kaz::KazUser> kazUser() {
    auto* manager = kazManager();
    return manager ? manager->KazUser() : nullptr;
}

pryl::PopupManager* appPopupManager() {
    auto* app = PrylMain<>::Instance();
    return app ? app->PopupManager() : nullptr;
}

std::shared_ptr<engine::binding::Context> makeHub(const std::shared_ptr<kaz::KazUser>& user) {
    auto& make = GameContext::Network().MakeHub;
    return make ? make(user) : nullptr;
}

}  // namespace

GameContext::NetworkModels& GameContext::Network() {
    static NetworkModels models;
    return models;
}

GameContext::GameContext() {
    auto user = kazUser();
    // A MakeHub hook installed after this point fills Kaz only when onNewNews next rebuilds it.
    Kaz = makeHub(user);
    HasMultipleSavegames = KazUserHasMultipleSavegames(user);
    KazAvailable = true;

    if (auto* manager = kazManager()) {
        connections += manager->OnKazUserAvailable.Connect([this](const std::shared_ptr<kaz::KazUser>& user) {
            auto& setUser = Network().SetHubUser;
            if (Kaz.Get() && setUser) setUser(*Kaz.Get(), user);
            HasMultipleSavegames = KazUserHasMultipleSavegames(user);
        });
        connections += manager->OnKazUserChanged.Connect(
            [this](const std::shared_ptr<kaz::KazUser>& user, const std::shared_ptr<kaz::KazUser>&) {
                HasMultipleSavegames = KazUserHasMultipleSavegames(user);
            });
        connections += manager->OnKazNewNews.Connect([this] { onNewNews(); });
    }
    // The running promotions reach this root through OnRunningPromosChanged
    // once the promotion manager reports them; this build has none running.
}

bool GameContext::KazUserHasMultipleSavegames(const std::shared_ptr<kaz::KazUser>& kazUser) {
    if (!kazUser || !Constants::HasInstance()) return false;
    auto prefix = Constants::Instance().GetRemoteString("GamePrefix", false, true);
    if (!prefix) return false;
    // The key is lower-cased before the lookup: a prefix "Abc" finds the saves stored under "abc".
    // One save there gives false, two give true.
    const auto* saves = kazUser->gameUsers.Find(engine::ToLower(*prefix));
    return saves && saves->size() > 1;
}

void GameContext::OnRunningPromosChanged(const Campaigns* promos) {
    if (!promos) return;
    RunningPromos.Clear();
    auto& make = Network().MakeRunningPromo;
    std::weak_ptr<int> root = alive;
    for (const auto& campaign : *promos) {
        if (!make) break;
        const std::size_t index = RunningPromos.size();
        // The model does not exist yet when its action is made, so the action keeps the position
        // the model will take. A campaign whose hook returns null adds nothing, and the next one
        // takes its position: if the second of three fails, the others get 0 and 1.
        auto open = [this, root, index] {
            // The expiry test comes first, because RunningPromos is a member of the root and
            // cannot be read once that is gone.
            if (root.expired() || index >= RunningPromos.size()) return;
            OnOpenRunningPromo(RunningPromos[index]);
        };
        auto close = [this, root] {
            if (!root.expired()) OnCloseRunningPromo();
        };
        if (auto model = make(*this, Campaigns{campaign}, std::move(open), std::move(close)))
            RunningPromos.Add(std::move(model));
    }
}

void GameContext::UpdateNews(float elapsed) {
    newsUpdateTimer += elapsed;
    // At exactly 3600 seconds nothing is asked yet. While an answer is due the timer runs on
    // without a second request, so an answer that takes over an hour is followed by a new request
    // on the next call.
    if (newsUpdateTimer > NewsInterval && !updatedNews) {
        updatedNews = true;
        if (auto* manager = kazManager()) manager->GetNews();
        newsUpdateTimer = 0;
    }
}

void GameContext::onNewNews() {
    // News that openKaz asked for leave the hub's model as it is, unless a request from UpdateNews
    // is also waiting.
    if (!updatedNews) return;
    Kaz = makeHub(kazUser());
    updatedNews = false;
}

void GameContext::Update(float elapsed) {
    // No trusted clock counts as a failed one.
    KazAvailable = TembricTime::HasInstance() && !TembricTime::Instance().failed;
    // By index, re-reading the count: an update may change the list.
    for (std::size_t i = 0; i < RunningPromos.size(); ++i) {
        // The copied pointer keeps the model alive through its own Update, even if that removes it
        // from the list.
        auto promo = RunningPromos[i];
        if (promo) promo->Update(elapsed);
    }
}

void GameContext::openKaz() {
    if (KazAvailable) {
        if (auto* manager = kazManager()) manager->GetNews();
        Tracking::TrackEvent("KazOpenPopup");
        if (auto* popups = appPopupManager()) popups->OpenPopup("KAZ", Kaz.Get());
        return;
    }
    if (!popupManager) {
        engine::Log::Warning("GameContext: no popup manager to say the network is not available");
        return;
    }
    popupManager->OpenPopup(GenericPopupContext::PopupName,
                            std::make_shared<GenericPopupContext>(popupManager, "KazNotAvailableTitle",
                                                                  "KazNotAvailableText"));
}

void GameContext::OnOpenRunningPromo(const std::shared_ptr<UpdatedContext>& promo) {
    if (auto* popups = appPopupManager()) popups->OpenPopup("KazPopupProgress", promo);
}

void GameContext::OnCloseRunningPromo() {
    if (auto* popups = appPopupManager()) popups->ClosePopup("KazPopupProgress");
}

}  // namespace pryl
