#pragma once
// When the world map offers the one-time promotion of another target, and the
// popup "DiscordPromoPopup" that shows it.
//
// Each tick, until the promotion has been found available: the remote setting
// of the target ("ShowBraskPromo", "ShowDiscordPromo") says when it is due:
// "Never" never, "Instant" at once, a zone id of "World0" once that zone is
// unlocked (an empty value never). The callback hears the answer on every such
// tick; the first available tick tracks <target>"CrossPromoVisible".
//
// Least form: the data manager keeps no promotion records yet, so a promotion
// counts as never started; opening the link and the cross-promotion video come
// with the hub. Cancelling consumes the promotion for this model.
#include <functional>
#include <optional>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/PromotedSites.h"

namespace qel {
class QelGame;
}

namespace qel::display {

class QelGameContext;

class QelCrossPromoContext : public pryl::UpdatedContext {
public:
    static constexpr const char* PopupName = "DiscordPromoPopup";

    QelCrossPromoContext(QelGame* game, QelGameContext* parentContext, PromotedSites site,
                         std::function<void(bool)> crossPromoAvailable);

    engine::binding::Property<std::optional<std::string>> Description{this, "Description"};

    engine::binding::Command OnOpenPopupCommand{this, "OnOpenPopup", [this] { OnOpenPopup(); }};
    engine::binding::Command OnClosePopupCommand{this, "OnClosePopup", [this] { OnClosePopup(); }};
    engine::binding::Command OnCancelPromoCommand{this, "OnCancelPromo", [this] { OnCancelPromo(); }};

    // The remote setting that controls the target.
    std::string ShowPromoName() const;

    void Update(float elapsed) override;
    void OnOpenPopup();
    void OnClosePopup();
    void OnCancelPromo();

private:
    bool due() const;
    void consumeAndClosePromo();

    QelGame* game;
    QelGameContext* parentContext;
    PromotedSites promotedSite;
    std::function<void(bool)> crossPromoAvailableFunction;
    bool crossPromoAvailable = false;
    bool consumed = false;
};

}  // namespace qel::display
