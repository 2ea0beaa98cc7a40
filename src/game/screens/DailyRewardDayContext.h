#pragma once
// One day of the daily reward calendar: its reward lines (then its VIP
// lines), its state for the current day index, and its claim, either at once
// or through a rewarded video (placement "DailyReward"; with ads removed the
// video claim pays at once).
//
// The day pays by executing its transaction "DailyReward<n>" (consume one
// unit of its item), and "DailyReward<n>VIP" too for a network VIP above
// rank 0 when the design data define it.
//
// Guards worth knowing:
// - A claim pays only for the current day while its item is still there,
//   checked against the inventory at the moment of the claim, not the state
//   of the last frame: a second tap, a command sent to another day, or a
//   video that ends after the day changed pays nothing and reports nothing.
// - A video claim pays exactly once, in OnAfterVideo: the offer names no
//   transaction for the video manager to execute a second time.
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "framework/VideoReward.h"
#include "game/screens/DailyRewardItemContext.h"
#include "game/screens/ItemFeedbackContext.h"
#include "game/screens/TurnOffAdsContext.h"
#include "game/screens/RewardedVideoOffer.h"
#include "platform/VideoLoadingAnimationHelper.h"

namespace pryl {
struct TransactionDefinition;
}

namespace qel::display {

class DailyRewardContext;
class QelGameContext;

class DailyRewardDayContext : public pryl::UpdatedContext, public pryl::VideoReward {
public:
    enum class DailyRewardType { NoDailyReward = 0, InstantClaim = 1, VideoClaim = 2, SwitchClaim = 3 };
    static constexpr const char* VideoPlacement = "DailyReward";

    // calendar and root outlive the day (the calendar owns it; both may be null in isolation).
    DailyRewardDayContext(DailyRewardContext* calendar, QelGameContext* root, int number, std::string transactionId);
    ~DailyRewardDayContext() override;

    engine::binding::Property<int> Index{this, "Index", 0};
    engine::binding::Property<std::string> DayTitle{this, "DayTitle"};
    engine::binding::Collection<std::shared_ptr<DailyRewardItemContext>> Items{this, "Items"};
    engine::binding::Property<bool> Claimable{this, "Claimable", false};
    engine::binding::Property<bool> IsAlreadyClaimed{this, "IsAlreadyClaimed", false};
    engine::binding::Property<bool> IsNextInLine{this, "IsNextInLine", false};
    engine::binding::Property<std::string> TimeUntilDaySwitch{this, "TimeUntilDaySwitch"};
    engine::binding::Property<std::string> ClaimType{this, "ClaimType"};
    engine::binding::Property<bool> VideoClaim{this, "VideoClaim", false};
    engine::binding::Property<bool> InstantClaim{this, "InstantClaim", false};
    engine::binding::Property<bool> SwitchClaim{this, "SwitchClaim", false};
    engine::binding::Property<std::string> ClaimButtonText{this, "ClaimButtonText"};
    engine::binding::Property<std::shared_ptr<ItemFeedbackContext>> Feedback{this, "Feedback"};
    engine::binding::Property<std::shared_ptr<TurnOffAdsContext>> TurnOffAds{this, "TurnOffAds"};

    engine::binding::Command OnClaimCommand{this, "OnClaim", [this] { OnClaim(); }};
    engine::binding::Command ClosePopUpCommand{this, "ClosePopUp", [this] { ClosePopUp(); }};
    engine::binding::Command ClaimNowCommand{this, "ClaimNow", [this] { ClaimNow(); }};
    engine::binding::Command VideoClaimNowCommand{this, "VideoClaimNow", [this] { VideoClaimNow(); }};
    engine::binding::Command OpenKazVipCommand{this, "OpenKazVip", [this] { OpenKazVip(); }};

    // "DailyReward<n>": the day's item and transaction.
    const std::string& DayTransactionId() const { return transactionId; }

    // Copies the calendar's time text, ticks the lines and the wait for an ad.
    void Update(float elapsed) override;
    // Opens the claim panel on this day.
    void OnClaim();
    void ClosePopUp();
    void ClaimNow();
    void VideoClaimNow();
    void OpenKazVip();

    // This is the current day and its reward is still there (read now).
    bool CanClaim() const;

    // ---- the video offer ------------------------------------------------------------
    std::string RewardId() const override { return transactionId; }
    std::string Placement() const override { return VideoPlacement; }
    // No transaction for the video manager: the reward is paid in OnAfterVideo (see above).
    void OnAfterVideo(bool success) override;

    pryl::VideoLoadingAnimationHelper* VideoLoading() const { return videoOffer ? &videoOffer->Loading() : nullptr; }

private:
    // The day's own transaction; false when it did not go through.
    bool payDay();
    // The VIP transaction, when it applies and is defined.
    void payVip();
    bool vipApplies() const;
    void closeCalendarPanel();
    void claimAnim();

    DailyRewardContext* calendar;
    QelGameContext* root;
    std::string transactionId;
    std::unique_ptr<RewardedVideoOffer> videoOffer;
};

}  // namespace qel::display
