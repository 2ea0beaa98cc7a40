/*
 * Runs the rating prompt from showing its entry to paying the reward. The held amount of the
 * reward item is the lasting state: setUp derives rewardNotConsumed and the step flags from it,
 * and Update decides when the entry becomes visible. From the stars the steps lead to feedback,
 * which pays at once, or to the store, which starts ratingDoneTimer and lets Update pay when it
 * runs out. Paying and declining both end in setUp, which reads the amounts again.
 */
#include "widgets/RatingContext.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "framework/Constants.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/GenericPopupContext.h"
#include "framework/KeyNotFoundError.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "platform/PrivacyHelper.h"
#include "framework/Tracking.h"

namespace pryl {

namespace {

TransactionEngine* dataManager() {
    return AppTransactions();
}

// False also when there is no transaction engine or no data yet, so callers may use dataManager()
// without a null check after a true result.
bool defines(std::string_view id) {
    auto* data = dataManager();
    return data && data->CurrentData && data->ContainsTransactionDefinition(id);
}

}  // namespace

RatingContext::RatingContext(PopupManager* popupManager, std::function<void()> closePopupAction)
    : popupManager(popupManager), closePopupAction(std::move(closePopupAction)) {
    if (defines(ratingRewardTransaction)) {
        auto definition = dataManager()->GetTransactionDefinition(ratingRewardTransaction);
        // Result stands in for the first entry of Results.
        const TransactionDefinition::TransactionResult* first = definition->Result.get();
        if (!first && definition->Results && !definition->Results->empty()) first = definition->Results->front().get();
        if (first) PremiumReward = static_cast<double>(first->Amount);
    } else {
        engine::Log::Warning(std::string("RatingContext: no transaction ") + ratingRewardTransaction);
    }
    setUp();
}

int RatingContext::heldAmount(std::string_view item) {
    // An undefined item counts as 0, so without the reward transaction setUp keeps the prompt off.
    return defines(item) ? dataManager()->GetItemAmount(item) : 0;
}

// An undefined id, a missing key and a refusal each log a warning and give false; a
// KeyNotFoundError does not reach the caller.
bool RatingContext::execute(std::string_view transactionId, bool buy, bool consume) {
    if (!defines(transactionId)) {
        engine::Log::Warning("RatingContext: no transaction " + std::string(transactionId));
        return false;
    }
    try {
        if (dataManager()->ExecuteTransaction(transactionId, buy, consume, 1)) return true;
    } catch (const KeyNotFoundError& e) {
        engine::Log::Warning(std::string("RatingContext: ") + e.what());
        return false;
    }
    engine::Log::Warning("RatingContext: the transaction " + std::string(transactionId) + " was refused");
    return false;
}

void RatingContext::setUp() {
    ShowFeedback = false;
    ShowStoreRating = false;
    rewardNotConsumed = heldAmount(ratingRewardTransaction) > 0;
    if (rewardNotConsumed) {
        // If maxDeclines were 2, a count of 2 would still show the prompt, now with the never
        // option, and a count of 3 would end it.
        const int declines = heldAmount(ratingDeclinedTransaction);
        if (declines > maxDeclines)
            rewardNotConsumed = false;
        else
            ShowNeverOption = declines == maxDeclines;
    }
    ShowStars = rewardNotConsumed;
    // Refreshes RatingAvailable at once instead of at the next frame; zero elapsed time moves no
    // timer.
    Update(0);
}

void RatingContext::Update(float elapsed) {
    if (ratingDoneTimer > 0) {
        ratingDoneTimer -= elapsed;
        if (ratingDoneTimer <= 0) {
            // With 0.3 s left and 0.5 s elapsed the timer would stand at -0.2, so it is set to 0.
            // payReward comes back into Update through setUp, and that nested call then passes
            // this branch and refreshes RatingAvailable.
            ratingDoneTimer = 0;
            payReward();
        }
        return;
    }
    if (!rewardNotConsumed) {
        RatingAvailable = false;
        return;
    }
    // Availability is looked at again only while the entry is hidden.
    if (RatingAvailable) return;
    std::string unlock;
    if (Constants::HasInstance())
        unlock = Constants::Instance().GetRemoteString("RatingUnlockTransaction", true, false).value_or(std::string());
    // The entry shows when the remote setting names a defined transaction whose item is not held,
    // while the due item is held. defines has to be tested first, because heldAmount gives 0 for
    // an unknown id and would pass the next test.
    const bool available = !unlock.empty() && defines(unlock) && heldAmount(unlock) <= 0 &&
                           heldAmount(ratingDueTransaction) > 0;
    RatingAvailable = available;
    // Reached only when the entry turns from hidden to shown, so the event is not repeated each
    // frame.
    if (available) Tracking::TrackEvent("RatingVisible");
}

// ---- the popup's steps ------------------------------------------------------------

void RatingContext::openPopup() {
    if (popupManager) popupManager->OpenPopup(PopupName, nullptr);
    ShowRatingPopup = true;
    Tracking::TrackEvent("RatingOpened");
}

void RatingContext::OnStars(const std::string& stars) {
    std::int32_t value = 0;
    // Rejected text such as "0" or "abc" leaves the earlier choice in place.
    if (!engine::num::TryParseInt32(stars, value) || value < 1 || value > maxStars) {
        engine::Log::Warning("RatingContext: not a star count: '" + stars + "'");
        return;
    }
    Stars = value;
}

void RatingContext::confirmStars() {
    if (!rewardNotConsumed) return;
    if (Stars < 1) {
        engine::Log::Warning("RatingContext: stars confirmed before any were chosen");
        return;
    }
    Tracking::TrackEvent("Rating", {{"Rating", engine::Json(std::to_string(Stars.Get()) + " Stars")}});
    ShowStars = false;
    // Exactly one of the two steps follows: the full star count leads to the store, a lower one to
    // feedback.
    ShowFeedback = Stars != maxStars;
    ShowStoreRating = Stars == maxStars;
}

void RatingContext::OnFeedback(const std::string& feedback) {
    std::int32_t value = 0;
    if (!engine::num::TryParseInt32(feedback, value)) {
        engine::Log::Warning("RatingContext: not a feedback option: '" + feedback + "'");
        return;
    }
    Feedback = value;
}

void RatingContext::sendFeedback() {
    // Once paid, the prompt is over: a second tap sends and pays nothing.
    if (!rewardNotConsumed) return;
    Tracking::TrackEvent("RatingFeedback");
    // The option becomes part of the event name: Feedback 3 sends "RatingFeedback3".
    Tracking::TrackEvent("RatingFeedback" + std::to_string(Feedback.Get()));
    // Closes the rating popup too, so the message below opens after it has gone.
    payReward();
    if (popupManager)
        popupManager->OpenPopup(GenericPopupContext::PopupName,
                                std::make_shared<GenericPopupContext>(popupManager, "SuccessfulPurchase",
                                                                      "FeedbackDetailed"));
}

void RatingContext::storeRating() {
    // The reward is on its way already.
    if (!rewardNotConsumed || ratingDoneTimer > 0) return;
    Tracking::TrackEvent("RatingFiveStars");
    PrivacyHelper::OpenStorePage();
    // The popup stays open until Update has counted this down and paid, so the reward depends on
    // Update being called.
    ratingDoneTimer = timeToReward;
}

void RatingContext::decline() {
    if (!rewardNotConsumed) return;
    Tracking::TrackEvent("RatingDeclined");
    // Adds to the declines without consuming anything; it has to run before setUp, which reads
    // that count.
    execute(ratingDeclinedTransaction, true, false);
    closePopup();
    // Update leaves a visible entry alone. Hiding it first makes the Update(0) in setUp test the
    // conditions again, and the entry returns if they still hold.
    RatingAvailable = false;
    setUp();
}

void RatingContext::payReward() {
    // Paid once: consuming the held reward item is what pays, and it is gone after.
    if (rewardNotConsumed) execute(ratingRewardTransaction, false, true);
    closePopup();
    // Reads the held amount again: if the reward transaction did not go through, the item is still
    // there and the prompt stays alive.
    setUp();
}

void RatingContext::closePopup() {
    // A given action replaces the manager's close; the two are not both called.
    if (closePopupAction) closePopupAction();
    else if (popupManager) popupManager->ClosePopup(PopupName);
    ShowRatingPopup = false;
}

}  // namespace pryl
