#pragma once
// The daily reward calendar: seven days, one claim a day, popup "DailyReward".
//
// The day is not read from any clock here: it is the amount of the timed item
// "DailyRewardReset" (0 on the first day), which the data manager raises by
// one a day on the save's game time, i.e. the trusted clock. Setting the
// device clock back or forward moves nothing. A past day left untaken starts
// the calendar again at day 1 (broken cycle); reaching day 8 starts a new
// cycle (complete). Both execute "DailyRewardReset", which takes the day count
// back to 0 and gives every day's item back.
//
// Made by the root game screen model (Init, again after a prestige) and
// ticked by it every frame; the popup's view must not tick it as well.
//
// Guards worth knowing:
// - A reset that does not bring the day back below 8 (damaged design data)
//   is not repeated inside its own check; a reset that fails is logged and
//   tried again only once the day count has changed.
// - The VIP rank counts as 0 without a network user or VIP record.
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/DailyRewardDayContext.h"

namespace qel::display {

class QelGameContext;

class DailyRewardContext : public pryl::UpdatedContext, public std::enable_shared_from_this<DailyRewardContext> {
public:
    static constexpr int AMOUNT_DAYS = 7;
    static constexpr const char* PopupName = "DailyReward";
    static constexpr const char* ResetItem = "DailyRewardReset";
    static constexpr const char* TransactionPrefix = "DailyReward";
    // Preference: "FirstOpened" after every cycle reset, emptied when the bar
    // starts its first animation after it.
    static constexpr const char* StatusPreference = "DailyRewardStatus";
    static constexpr const char* FirstOpenedStatus = "FirstOpened";

    // root may be null (no popups, no tutorial gate).
    explicit DailyRewardContext(QelGameContext* root);
    ~DailyRewardContext() override;

    engine::binding::Collection<std::shared_ptr<DailyRewardDayContext>> Days{this, "Days"};
    engine::binding::Property<std::shared_ptr<DailyRewardDayContext>> SelectedDay{this, "SelectedDay"};
    engine::binding::Property<bool> OpenPopUp{this, "OpenPopUp", false};
    engine::binding::Property<bool> ShowDailyRewardPromo{this, "ShowDailyRewardPromo", false};
    engine::binding::Property<bool> IsDailyRewardPopUpClosed{this, "IsDailyRewardPopUpClosed", false};
    engine::binding::Property<float> Progress{this, "Progress", 0.0f};
    engine::binding::Property<float> ScrollbarPosition{this, "ScrollbarPosition", 0.0f};
    engine::binding::Property<int> StreakIndex{this, "StreakIndex", 0};
    engine::binding::Property<bool> StreakSuccess{this, "StreakSuccess", false};
    engine::binding::Property<std::string> TimeUntilDaySwitch{this, "TimeUntilDaySwitch"};
    engine::binding::Property<bool> FirstOpened{this, "FirstOpened", false};
    engine::binding::Property<bool> OpenTableFlipPopUp{this, "OpenTableFlipPopUp", false};

    engine::binding::Command OpenPopupCommand{this, "OpenPopup", [this] { OpenPopup(); }};
    engine::binding::Command ClosePopupCommand{this, "ClosePopup", [this] { ClosePopup(); }};
    engine::binding::Command OpenRewardInfoCommand{this, "OpenRewardInfo", [this] { OpenRewardInfo(); }};
    engine::binding::Command CloseRewardInfoCommand{this, "CloseRewardInfo", [this] { CloseRewardInfo(); }};
    engine::binding::Command CloseTableFlipInfoCommand{this, "CloseTableFlipInfo", [this] { CloseTableFlipInfo(); }};

    // The daily check (day states, resets) and the bar animation.
    void Update(float elapsed) override;

    // Closes every popup, then opens "DailyReward" with this calendar.
    void OpenPopup();
    void ClosePopup();
    void OpenRewardInfo();
    void CloseRewardInfo();
    void CloseTableFlipInfo();

    // The bar and the scroll position at their targets at once; the
    // animation waits 0.8 s.
    void LoadCurrentProgressOnOpen();
    // The bar's target from the selected day (SetProgressValue).
    void SetProgressValue();
    // The common end of both resets.
    void ResetAfterTableFlip();

    // Points SelectedDay at the day with that number (1 to 7); others: nothing.
    void SelectDay(int number);
    float ProgressTarget() const { return progressValue; }
    // clamp((StreakIndex - 2.5) / 20.5, 0, 1).
    float ScrollTarget() const;

    // The network user's VIP rank; 0 without a user or a VIP record.
    static int VipRank();
    QelGameContext* Root() const { return root; }

private:
    void resetCycle(bool complete);
    void setNextInLine();

    float progressStepValue = 1.0f / 28.0f;
    float progressHalfStepValue = 1.0f / 56.0f;
    float animationThreshHold = 0.8f;
    float progressValue = 0;
    float progressTimer = 0;
    float animationTimer = 0;
    QelGameContext* root;
    // A reset is running (its nested check must not start another).
    bool resetting = false;
    // The day count at which the last reset failed.
    std::optional<int> failedResetAt;
};

}  // namespace qel::display
