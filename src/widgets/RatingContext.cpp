#include "widgets/RatingContext.h"

#include <utility>

#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/DataManager.h"
#include "framework/PrylMain.h"
#include "platform/Tracking.h"

namespace pryl {

namespace {

DataManager* dataManager() {
    auto* app = PrylMain<>::Instance();
    return app ? app->DataManager() : nullptr;
}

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
    return defines(item) ? dataManager()->GetItemAmount(item) : 0;
}

void RatingContext::setUp() {
    ShowFeedback = false;
    ShowStoreRating = false;
    rewardNotConsumed = heldAmount(ratingRewardTransaction) > 0;
    if (rewardNotConsumed) {
        const int declines = heldAmount(ratingDeclinedTransaction);
        if (declines > maxDeclines)
            rewardNotConsumed = false;
        else
            ShowNeverOption = declines == maxDeclines;
    }
    ShowStars = rewardNotConsumed;
    Update(0);
}

void RatingContext::Update(float /*elapsed*/) {
    if (!rewardNotConsumed) {
        RatingAvailable = false;
        return;
    }
    // Availability is looked at again only while the entry is hidden.
    if (RatingAvailable) return;
    std::string unlock;
    if (Constants::HasInstance())
        unlock = Constants::Instance().GetRemoteString("RatingUnlockTransaction", true, false).value_or(std::string());
    const bool available = !unlock.empty() && defines(unlock) && heldAmount(unlock) <= 0 &&
                           heldAmount(ratingDueTransaction) > 0;
    RatingAvailable = available;
    if (available) Tracking::TrackEvent("RatingVisible");
}

}  // namespace pryl
