/*
 * Turns the amount of the reset item into the state of the seven days on each Update: which day is
 * selected, claimable or taken, and whether the cycle must start again. A restart goes through
 * resetCycle, which executes the reset transaction, runs Update once more on the new amount and
 * ends in ResetAfterTableFlip. When no restart is due, Update also moves the bar and the scroll
 * position towards targets taken from SelectedDay and StreakIndex. Two timers hold that motion
 * back: animationTimer after a jump, progressTimer after a new cycle's first target.
 */
#include "game/screens/DailyRewardContext.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/TransactionEngine.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"
#include "framework/kaz/KazManager.h"
#include "framework/kaz/KazUser.h"
#include "framework/Tracking.h"

namespace qel::display {

namespace {

float frameTime() { return engine::Time::deltaTime(); }

std::string status() { return engine::Settings::Main().GetString(DailyRewardContext::StatusPreference, ""); }
void setStatus(const std::string& value) { engine::Settings::Main().SetString(DailyRewardContext::StatusPreference, value); }

}  // namespace

DailyRewardContext::DailyRewardContext(QelGameContext* root) : root(root) {
    for (int n = 1; n <= AMOUNT_DAYS; ++n)
        Days.Add(std::make_shared<DailyRewardDayContext>(this, root, n, TransactionPrefix + std::to_string(n)));
    SelectedDay = Days[0];
    Progress = 0.0f;
    ScrollbarPosition = 0.0f;
    setNextInLine();
}

DailyRewardContext::~DailyRewardContext() = default;

int DailyRewardContext::VipRank() {
    auto* app = pryl::PrylMain<>::Instance();
    auto* network = app ? app->KazManager() : nullptr;
    if (!network) return 0;
    const auto& user = network->KazUser();
    return user && user->vip ? user->vip->rank : 0;
}

// The choice lasts until Update next gets past its data check and points SelectedDay back at the
// current day.
void DailyRewardContext::SelectDay(int number) {
    if (number >= 1 && number <= static_cast<int>(Days.size())) SelectedDay = Days[static_cast<std::size_t>(number - 1)];
}

// Repeats the rule of the loop in Update for the paths that return before that loop has finished.
// With day 2 selected and claimed, day 3 is marked; with day 2 unclaimed, no day is.
void DailyRewardContext::setNextInLine() {
    const auto& selected = SelectedDay.Get();
    for (const auto& day : Days)
        day->IsNextInLine = selected && day->Index.Get() == selected->Index.Get() + 1 && selected->IsAlreadyClaimed.Get();
}

// A StreakIndex up to 2 gives 0; 3 gives 0.5 / 20.5, about 0.024.
float DailyRewardContext::ScrollTarget() const {
    return std::clamp((static_cast<float>(StreakIndex.Get()) - 2.5f) / 20.5f, 0.0f, 1.0f);
}

void DailyRewardContext::Update(float) {
    auto* data = LoadedTransactions();
    if (!data || !data->ContainsTransactionDefinition(ResetItem)) return;

    const double toSwitch = data->GetTimeToNextChange(ResetItem);
    // At the top of its count (day 8 reached) the item no longer changes.
    TimeUntilDaySwitch = pryl::LocaHelper::AsTimeString(static_cast<float>(std::max(0.0, toSwitch)), true, false, false);

    const int i = data->GetItemAmount(ResetItem);
    // The amount counts from 0 and the days from 1, so an amount of 2 means day 3.
    const int a = i + 1;
    if (failedResetAt && *failedResetAt != i) failedResetAt.reset();

    if (a > AMOUNT_DAYS) {
        SelectedDay = Days[0];
        resetCycle(true);
        setNextInLine();
        return;
    }

    // A negative amount falls back to day 1; the return above keeps the index at 6 or below.
    SelectedDay = Days[static_cast<std::size_t>(std::max(i, 0))];
    for (const auto& day : Days) {
        day->Update(0);
        const int n = day->Index.Get();
        const int b = ItemAmount(day->DayTransactionId());
        if (SelectedDay.Get()->IsAlreadyClaimed.Get() && StreakIndex.Get() < AMOUNT_DAYS - 1) StreakIndex = a;
        // A past day whose item is still held was missed: with a = 3, one unit left for day 2
        // breaks the cycle. The loop must end here, because a was read before the reset and no
        // longer fits the days.
        if (n < a && b > 0) {
            resetCycle(false);
            setNextInLine();
            return;
        }
        // With a = 3, days 1 and 2 count as taken, day 3 is claimable while its item is there and
        // taken once it is gone, and days 4 to 7 are neither.
        day->Claimable = b > 0 && n == a;
        day->IsAlreadyClaimed = n < a || (b == 0 && n == a);
        const auto& selected = SelectedDay.Get();
        day->IsNextInLine = n == selected->Index.Get() + 1 && selected->IsAlreadyClaimed.Get();
    }

    ShowDailyRewardPromo = SelectedDay.Get()->Claimable.Get() && root && root->IsTutorialFinished.Get();

    // Both values only rise here, by 0.05 a second. A lower target takes effect through
    // LoadCurrentProgressOnOpen, which sets them outright.
    if (animationTimer < 0 && !IsDailyRewardPopUpClosed.Get()) {
        if (ScrollbarPosition.Get() < ScrollTarget()) ScrollbarPosition = ScrollbarPosition.Get() + frameTime() * 0.05f;
        SetProgressValue();
        if (Progress.Get() < progressValue) Progress = Progress.Get() + frameTime() * 0.05f;
    }
    animationTimer -= frameTime();
}

void DailyRewardContext::resetCycle(bool complete) {
    if (resetting) {
        // The reset left the day count where it was: damaged design data.
        engine::Log::Warning("DailyReward: the reset did not start a new cycle");
        return;
    }
    auto* data = LoadedTransactions();
    const int at = data ? data->GetItemAmount(ResetItem) : 0;
    // Keeps a failed reset from being tried and logged on every tick.
    if (failedResetAt == at) return;

    setStatus(FirstOpenedStatus);
    SetProgressValue();
    if (!data || !data->ExecuteTransaction(ResetItem, false, true, 1)) {
        engine::Log::Error("DailyReward: the calendar could not be reset");
        failedResetAt = at;
        return;
    }
    resetting = true;
    // The day states must fit the new amount before ResetAfterTableFlip derives the bar from
    // SelectedDay. The flag sends a nested resetCycle into the warning above instead of into
    // endless recursion.
    Update(0);
    resetting = false;
    StreakSuccess = complete;
    StreakIndex = 0;
    pryl::Tracking::TrackEvent(complete ? "DailyRewardResetAfterComplete" : "DailyRewardResetAfterFail");
    ResetAfterTableFlip();
}

void DailyRewardContext::ResetAfterTableFlip() {
    OpenTableFlipPopUp = false;
    StreakSuccess = false;
    IsDailyRewardPopUpClosed = false;
    // Written again because a SetProgressValue call during the reset may already have emptied it.
    setStatus(FirstOpenedStatus);
    Progress = 0.0f;
    StreakIndex = 0;
    LoadCurrentProgressOnOpen();
}

void DailyRewardContext::LoadCurrentProgressOnOpen() {
    SetProgressValue();
    Progress = progressValue;
    ScrollbarPosition = ScrollTarget();
    IsDailyRewardPopUpClosed = false;
    animationTimer = animationThreshHold;
}

void DailyRewardContext::SetProgressValue() {
    if (progressTimer <= 0) {
        const auto& selected = SelectedDay.Get();
        // For day 2 the target is 1/56 + 2/28, about 0.089, when claimed and 2/28 - 0.001, about
        // 0.070, when not.
        const float n = selected ? static_cast<float>(selected->Index.Get()) : 1.0f;
        if (selected && selected->IsAlreadyClaimed.Get()) {
            progressValue = progressHalfStepValue + n * progressStepValue;
        } else if (status() == FirstOpenedStatus) {
            progressValue = 0;
            // Holds the target at 0 for 0.8 s of frame time. The status is emptied next, so
            // without the timer the following call would already move on to the day's usual
            // target.
            progressTimer = animationThreshHold;
            setStatus("");
        } else {
            progressValue = n * progressStepValue - 0.001f;
        }
    }
    progressTimer -= frameTime();
}

void DailyRewardContext::OpenPopup() {
    auto* popups = root ? root->PopupManager() : nullptr;
    if (!popups) return;
    popups->CloseAllPopups();
    // Not held by a shared pointer (a test's own): the view keeps its model.
    popups->OpenPopup(PopupName, weak_from_this().lock());
}

void DailyRewardContext::ClosePopup() {
    if (auto* popups = root ? root->PopupManager() : nullptr) popups->ClosePopup(PopupName);
}

// While this flag is set, Update leaves the bar and the scroll position where they are.
void DailyRewardContext::OpenRewardInfo() { IsDailyRewardPopUpClosed = true; }

void DailyRewardContext::CloseRewardInfo() {
    IsDailyRewardPopUpClosed = false;
    LoadCurrentProgressOnOpen();
}

void DailyRewardContext::CloseTableFlipInfo() {
    OpenTableFlipPopUp = false;
    // Update no longer writes StreakIndex at 6 or above, so the 7 stays until a reset; the scroll
    // target becomes 4.5 / 20.5, about 0.22.
    StreakIndex = 7;
}

}  // namespace qel::display
