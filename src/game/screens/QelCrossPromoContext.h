#pragma once
// When the world map offers the one-time promotion of another target, and the
// popup "DiscordPromoPopup" that shows it.
//
// Each tick, until the promotion has been found available: the remote setting
// of the target ("ShowBraskPromo", "ShowDiscordPromo") says when it is due:
// "Never" never, "Instant" at once, a zone id of "World0" once that zone is
// unlocked (an empty value never). A promotion the save records as had
// (the data manager's promotion records, under the target's name) is never
// offered again. The callback hears the answer on every such tick; the first
// available tick tracks <target>"CrossPromoVisible".
//
// The link and the cancel button both consume the promotion: it is recorded
// as had in the save, and this model remembers it too (so it stays consumed
// where no promotion records are kept).
//
// Deployment settings, read as remote strings: "DiscordInviteLink" (the
// community server's invite), "BraskStoreId" (the other game's store id),
// "CrossPromoVideoURL" (the promotion video). An empty one opens nothing.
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
    static constexpr const char* VideoPopupName = "CrossPromo";
    static constexpr const char* InviteLinkKey = "DiscordInviteLink";
    static constexpr const char* StoreIdKey = "BraskStoreId";
    static constexpr const char* VideoUrlKey = "CrossPromoVideoURL";
    static constexpr const char* StoreLinkPrefix = "market://details?id=";

    QelCrossPromoContext(QelGame* game, QelGameContext* parentContext, PromotedSites site,
                         std::function<void(bool)> crossPromoAvailable);

    engine::binding::Property<std::optional<std::string>> Description{this, "Description"};

    engine::binding::Command OnOpenPopupCommand{this, "OnOpenPopup", [this] { OnOpenPopup(); }};
    engine::binding::Command OnClosePopupCommand{this, "OnClosePopup", [this] { OnClosePopup(); }};
    engine::binding::Command OnOpenLinkCommand{this, "OnOpenLink", [this] { OnOpenLink(); }};
    engine::binding::Command OnCancelPromoCommand{this, "OnCancelPromo", [this] { OnCancelPromo(); }};
    engine::binding::Command OnShowCrossPromoVideoCommand{this, "OnShowCrossPromoVideo",
                                                          [this] { OnShowCrossPromoVideo(); }};

    // The remote setting that controls the target.
    std::string ShowPromoName() const;
    bool CrossPromoAvailable() const { return crossPromoAvailable; }

    void Update(float elapsed) override;
    void OnOpenPopup();
    void OnClosePopup();
    // Consumes the promotion, then opens the target's page.
    void OnOpenLink();
    void OnCancelPromo();
    // The promotion video of the hub's first game, in the popup "CrossPromo".
    void OnShowCrossPromoVideo();

private:
    bool due() const;
    bool hadPromo() const;
    void consumeAndClosePromo();
    std::string siteName() const;

    QelGame* game;
    QelGameContext* parentContext;
    PromotedSites promotedSite;
    std::function<void(bool)> crossPromoAvailableFunction;
    bool crossPromoAvailable = false;
    bool consumed = false;
};

}  // namespace qel::display
