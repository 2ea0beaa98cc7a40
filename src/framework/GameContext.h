#pragma once
// The framework's root screen model of a game; the game's own root derives
// from it. It carries the popup manager for the network's "not available"
// message, a loading indicator, and the network's bindings: whether the
// network can be used (not while the trusted clock has failed), the hub's
// screen model, whether the user has several saves of this game, and one
// popup model per running promotion.
//
// The network's screen models (the hub, the promotion popups) belong to the
// network client; it supplies them through Network(). Until it does, Kaz stays
// empty and a running promotion gets no popup model: the game runs with the
// network bindings in their neutral state.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Signal.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/RootContext.h"

namespace kaz {
struct KazCampaign;
struct KazUser;
}  // namespace kaz

namespace pryl {

class PopupManager;

class GameContext : public RootContext {
public:
    using Campaigns = std::vector<std::shared_ptr<kaz::KazCampaign>>;

    // How the network client makes its screen models.
    struct NetworkModels {
        // The hub's model for a user (who may be null).
        std::function<std::shared_ptr<engine::binding::Context>(const std::shared_ptr<kaz::KazUser>&)> MakeHub;
        // Gives the hub's model the user that has become available.
        std::function<void(engine::binding::Context& hub, const std::shared_ptr<kaz::KazUser>&)> SetHubUser;
        // The popup model of one running promotion: for this root, the one
        // campaign, what opening and closing its popup does.
        std::function<std::shared_ptr<UpdatedContext>(GameContext& root, const Campaigns& campaign,
                                                      std::function<void()> open, std::function<void()> close)>
            MakeRunningPromo;
    };
    // Set once by the network client; empty hooks make nothing.
    static NetworkModels& Network();

    static constexpr double NewsInterval = 3600;

    // Subscribes to the network manager of the application object, when there is one.
    GameContext();

    // The popup manager for the network's "not available" message; the
    // game's root sets it.
    pryl::PopupManager* PopupManager() const { return popupManager; }
    void SetPopupManager(pryl::PopupManager* manager) { popupManager = manager; }

    engine::binding::Property<bool> IsLoading{this, "IsLoading", false};
    engine::binding::Property<bool> KazAvailable{this, "KazAvailable", true};
    engine::binding::Property<std::shared_ptr<engine::binding::Context>> Kaz{this, "Kaz"};
    engine::binding::Property<bool> HasMultipleSavegames{this, "HasMultipleSavegames", false};
    // A cross-promoted game; the framework leaves it empty.
    engine::binding::Property<std::shared_ptr<engine::binding::Context>> CrossPromo{this, "CrossPromo"};
    engine::binding::Collection<std::shared_ptr<UpdatedContext>> RunningPromos{this, "RunningPromos"};
    engine::binding::Command OpenKaz{this, "OpenKaz", [this] { openKaz(); }};

    // False for a null user; else whether the user holds more than one save
    // under this game's prefix (the remote "GamePrefix", lower case).
    static bool KazUserHasMultipleSavegames(const std::shared_ptr<kaz::KazUser>& kazUser);
    // Rebuilds RunningPromos, one popup model per campaign in list order; a
    // null list changes nothing.
    void OnRunningPromosChanged(const Campaigns* promos);
    // Asks the network for news at most once an hour; the news then rebuild
    // the hub's model once.
    void UpdateNews(float elapsed);

    // KazAvailable from the trusted clock, then every promotion popup.
    void Update(float elapsed) override;
    virtual void OnOpenRunningPromo(const std::shared_ptr<UpdatedContext>& promo);
    virtual void OnCloseRunningPromo();

protected:
    double newsUpdateTimer = 0;
    bool updatedNews = false;

private:
    void openKaz();
    void onNewNews();

    pryl::PopupManager* popupManager = nullptr;
    engine::Connections connections;
    // Promotion popups may outlive this root in a popup's view; their
    // actions check it is still there.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace pryl
