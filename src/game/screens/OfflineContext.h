#pragma once
// The offline-earnings popup "OfflinePopup": how long the player was away,
// what was earned in each currency, and collecting it x1 (free), x2 (after a
// rewarded video, or at once with the removal of ads bought) or x3 (for
// premium currency, after the tutorial, when the remote flag
// "x3OfflineIncome" allows it).
//
// The root builds it once and keeps it; it opens the popup whenever income is
// pending and no other popup is open, and ticks it while it is open. The rows
// are rebuilt only when the offline time changes. Collecting pays the pending
// income out times the multiplier, closes the popup and clears isOpen.
//
// Guards worth knowing:
// - Every collect pays at most once: with nothing pending a tap only closes
//   the popup, and x3 charges no premium then.
// - Collecting (or the income going) ends a wait for a video, so the root's
//   loading indicator never stays on and no video starts for income that has
//   been paid out already.
// - x2 follows the root's current remove-ads state (a prestige gives the
//   root a new one).
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "framework/VideoReward.h"
#include "game/screens/ResourceContext.h"
#include "game/screens/TurnOffAdsContext.h"
#include "game/screens/RewardedVideoOffer.h"
#include "platform/VideoLoadingAnimationHelper.h"

namespace pryl {
class PopupManager;
}

namespace qel {
class QelGame;
}

namespace qel::display {

class QelGameContext;

class OfflineContext : public pryl::UpdatedContext, public pryl::VideoReward {
public:
    static constexpr const char* PopupName = "OfflinePopup";
    static constexpr const char* VideoRewardId = "DoubleOfflineProgress";
    static constexpr const char* VideoPlacement = "Startup";
    static constexpr const char* X3TransactionId = "x3OfflineIncome";

    // After the root's Init: it takes the root's TurnOffAds and registers
    // the x2 video offer.
    // root: the root screen model that owns the popup; may be null.
    OfflineContext(QelGameContext* root, QelGame* game, pryl::PopupManager* popupManager);

    engine::binding::Property<std::string> ElapsedTime{this, "ElapsedTime"};
    engine::binding::Collection<std::shared_ptr<ResourceContext>> Income{this, "Income"};
    engine::binding::Collection<std::shared_ptr<ResourceContext>> DoubleIncome{this, "DoubleIncome"};
    engine::binding::Collection<std::shared_ptr<ResourceContext>> TripleIncome{this, "TripleIncome"};
    engine::binding::Property<std::shared_ptr<TurnOffAdsContext>> TurnOffAds{this, "TurnOffAds"};
    engine::binding::Property<bool> X3Available{this, "X3Available", false};
    engine::binding::Property<std::string> X3Costs{this, "X3Costs"};

    engine::binding::Command OnNormalIncomeCommand{this, "OnNormalIncome", [this] { OnNormalIncome(); }};
    engine::binding::Command OnDoubleIncomeCommand{this, "OnDoubleIncome", [this] { OnDoubleIncome(); }};
    engine::binding::Command OnTripleIncomeCommand{this, "OnTripleIncome", [this] { OnTripleIncome(); }};

    // The root's record that "OfflinePopup" is open with this model.
    bool isOpen = false;

    void Update(float elapsed) override;
    void OnNormalIncome() { ApplyOfflineProgress(1); }
    void OnDoubleIncome();
    void OnTripleIncome();
    // Pays out times the multiplier, closes the popup.
    void ApplyOfflineProgress(int multiplier);
    void CheckForX3Availability();

    // ---- the x2 video offer -------------------------------------------------------
    std::string RewardId() const override { return VideoRewardId; }
    std::string Placement() const override { return VideoPlacement; }
    // Success pays x2; a failed video leaves the three choices.
    void OnAfterVideo(bool success) override;

    // Waits for and starts the x2 video; null without a root.
    pryl::VideoLoadingAnimationHelper* VideoLoading() const { return videoOffer ? &videoOffer->Loading() : nullptr; }

private:
    void rebuildRows();
    void followRemoveAds();
    void stopWaitingForVideo();
    int x3Cost() const;

    QelGameContext* root;
    QelGame* game;
    pryl::PopupManager* popupManager;
    std::unique_ptr<RewardedVideoOffer> videoOffer;
    // The offline time the rows were built for; none before the first build.
    double elapsedTime = -1;
    bool x3Unlocked = false;
};

}  // namespace qel::display
