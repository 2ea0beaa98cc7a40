/*
 * Builds one day's reward lines from its transaction definitions and pays the day out. OnClaim
 * only opens the panel on the day; payment comes from ClaimNow directly, or from VideoClaimNow by
 * way of the video offer and OnAfterVideo. Both paths test CanClaim just before payDay, and the
 * VIP extra, the tracking event and the icon feedback follow only when payDay succeeds. The
 * calendar sets the day's claim flags from outside and ticks it; the day in turn ticks its lines
 * and its offer.
 */
#include "game/screens/DailyRewardDayContext.h"

#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/TransactionEngine.h"
#include "framework/TransactionDefinition.h"
#include "game/Definitions.h"
#include "game/screens/DailyRewardContext.h"
#include "game/screens/InventoryContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"
#include "framework/Tracking.h"
#include "widgets/FeedbackTarget.h"

namespace qel::display {

namespace {

// Null covers two cases, data not loaded and an unknown id; a caller that must tell them apart has
// to ask LoadedTransactions itself.
std::shared_ptr<pryl::TransactionDefinition> definitionOf(const std::string& id) {
    auto* data = LoadedTransactions();
    if (!data || !data->ContainsTransactionDefinition(id)) return nullptr;
    return data->GetTransactionDefinition(id);
}

std::string iconOf(const std::string& resourceId) {
    const auto* resource = Definitions::RESOURCES.Find(resourceId);
    return resource ? resource->Icon : std::string();
}

void executeOnce(const std::string& id) {
    auto* data = LoadedTransactions();
    if (!data || !data->ContainsTransactionDefinition(id)) {
        engine::Log::Error("DailyReward: no transaction " + id);
        return;
    }
    data->ExecuteTransaction(id, false, true, 1);
}

}  // namespace

DailyRewardDayContext::DailyRewardDayContext(DailyRewardContext* calendar, QelGameContext* root, int number,
                                             std::string transactionId)
    : calendar(calendar), root(root), transactionId(std::move(transactionId)) {
    Index = number;
    DayTitle = "Day" + std::to_string(number);

    if (auto definition = definitionOf(this->transactionId)) {
        for (const auto& result : definition->FixedResults()) {
            auto line = std::make_shared<DailyRewardItemContext>(this, result->Type.value_or(""), result->Amount, false);
            // VipReached starts out false, and this first update makes it true for a plain line
            // before the calendar's first tick. The VIP lines below wait for that tick.
            line->Update(0);
            Items.Add(std::move(line));
        }
    } else if (LoadedTransactions()) {
        // Reached only with the data loaded, so the warning means that the id is missing, not that
        // the day was built too early.
        engine::Log::Warning("DailyReward: no transaction " + this->transactionId + "; the day shows no reward");
    }
    if (auto vip = definitionOf(this->transactionId + "VIP")) {
        for (const auto& result : vip->FixedResults())
            Items.Add(std::make_shared<DailyRewardItemContext>(this, result->Type.value_or(""), result->Amount, true));
    }

    ClaimType = "VideoClaim";
    VideoClaim = pryl::Constants::Instance().GetRemoteBool("UseDailyRewardAd", false, true);
    videoOffer = std::make_unique<RewardedVideoOffer>(*this, root, TurnOffAds);
    if (root) TurnOffAds = root->TurnOffAds.Get();
}

DailyRewardDayContext::~DailyRewardDayContext() = default;

void DailyRewardDayContext::Update(float elapsed) {
    if (calendar) TimeUntilDaySwitch = calendar->TimeUntilDaySwitch.Get();
    for (const auto& line : Items) line->Update(elapsed);
    videoOffer->Update(elapsed);
}

bool DailyRewardDayContext::CanClaim() const {
    if (!LoadedTransactions()) return false;
    // Day 3 needs a reset amount of 2 and at least one unit of its own item. Both are read from
    // the inventory, so the answer can differ from Claimable, which dates from the calendar's last
    // update.
    return ItemAmount(DailyRewardContext::ResetItem) + 1 == Index.Get() && ItemAmount(transactionId) > 0;
}

void DailyRewardDayContext::closeCalendarPanel() {
    if (calendar) calendar->OpenPopUp = false;
}

// Any day can be shown this way, claimable or not; the test comes with the claim itself.
void DailyRewardDayContext::OnClaim() {
    if (calendar) {
        calendar->OpenPopUp = true;
        calendar->SelectDay(Index.Get());
    }
    pryl::Tracking::TrackEvent("DailyRewardClaimPopupOpened");
}

void DailyRewardDayContext::ClosePopUp() { closeCalendarPanel(); }

bool DailyRewardDayContext::vipApplies() const {
    return DailyRewardContext::VipRank() > 0 && definitionOf(transactionId + "VIP") != nullptr;
}

bool DailyRewardDayContext::payDay() {
    auto* data = LoadedTransactions();
    if (!data || !data->ContainsTransactionDefinition(transactionId)) return false;
    // A null result is how a transaction that did not go through shows itself; callers then stop
    // before any VIP payment or tracking.
    return data->ExecuteTransaction(transactionId, false, true, 1) != nullptr;
}

// Does not test CanClaim: it runs after payDay, when the day's item may already be used up and the
// test would fail.
void DailyRewardDayContext::payVip() {
    if (vipApplies()) executeOnce(transactionId + "VIP");
}

void DailyRewardDayContext::ClaimNow() {
    // The panel closes first, so it also goes away when the claim is refused below.
    closeCalendarPanel();
    if (!CanClaim()) {
        engine::Log::Warning("DailyReward: " + transactionId + " is not the day to claim");
        return;
    }
    if (!payDay()) return;
    payVip();
    // Comes after both payments, so that the refresh takes in the VIP extra as well.
    if (const auto inventory = InventoryContext::OfCurrentHolder(root)) inventory->RefreshInventory();
    pryl::Tracking::TrackEvent(SwitchClaim.Get() ? "DailyRewardSwitchClaimSingle" : "DailyRewardInstantClaim");
    claimAnim();
}

void DailyRewardDayContext::VideoClaimNow() {
    closeCalendarPanel();
    if (!CanClaim()) {
        engine::Log::Warning("DailyReward: " + transactionId + " is not the day to claim");
        return;
    }
    // Another calendar (a rebuilt root) may have taken the id since: the
    // offer registers again.
    videoOffer->Play();
}

void DailyRewardDayContext::OnAfterVideo(bool success) {
    if (!success) return;
    // The test in VideoClaimNow is out of date by now. If the reset amount went from 2 to 3 during
    // the video, day 3 no longer matches and gets nothing.
    if (!CanClaim()) {
        engine::Log::Warning("DailyReward: video for " + transactionId + " ended after its day; nothing is paid");
        return;
    }
    if (!payDay()) return;
    pryl::Tracking::TrackEvent(SwitchClaim.Get() ? "DailyRewardSwitchClaimDouble" : "DailyRewardVideoClaim");
    claimAnim();
    payVip();
}

void DailyRewardDayContext::OpenKazVip() {
    if (root) root->OpenKazVip();
}

// Works from the definitions, not from what the inventory received, so it must only be called
// after a successful payDay. Feedback holds one item at a time: each result replaces the one
// before it, and the final null leaves it empty.
void DailyRewardDayContext::claimAnim() {
    auto fly = [this](const pryl::TransactionDefinition& definition) {
        for (const auto& result : definition.FixedResults())
            Feedback = std::make_shared<ItemFeedbackContext>(iconOf(result->Type.value_or("")),
                                                             pryl::FeedbackTarget::Inventory, "");
    };
    if (auto definition = definitionOf(transactionId)) fly(*definition);
    if (DailyRewardContext::VipRank() > 0)
        if (auto vip = definitionOf(transactionId + "VIP")) fly(*vip);
    Feedback = nullptr;
}

}  // namespace qel::display
