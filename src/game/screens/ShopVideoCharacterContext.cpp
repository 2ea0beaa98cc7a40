/*
 * Offers a character pack in return for a rewarded video. Update derives from the owned amount
 * whether the pack can be claimed, sets the countdown and ticks the video offer. OnVideo passes
 * the tap to that offer, which was given this object as the reward, and OnAfterVideo rolls the
 * pack once a success is reported.
 */
#include "game/screens/ShopVideoCharacterContext.h"

#include "framework/TransactionEngine.h"
#include "framework/LocaHelper.h"
#include "game/Definitions.h"
#include "game/screens/InventoryCharacterBundleContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"

namespace qel::display {

ShopVideoCharacterContext::ShopVideoCharacterContext(QelGameContext* gameContext) : gameContext(gameContext) {
    videoOffer = std::make_unique<RewardedVideoOffer>(*this, gameContext, TurnOffAds);
    if (const auto* resource = Definitions::RESOURCES.Find(PackId)) {
        Title = resource->Title;
        Description = resource->Description;
        Icon = resource->Icon;
    }
    if (gameContext) TurnOffAds = gameContext->TurnOffAds.Get();
}

ShopVideoCharacterContext::~ShopVideoCharacterContext() = default;

void ShopVideoCharacterContext::Update(float elapsed) {
    CanClaim = ItemAmount(PackId) > 0;
    // The countdown is worked out only while no pack is owned; once one can be claimed,
    // TimeUntilClaim keeps its last text.
    if (!CanClaim.Get())
        if (auto* data = LoadedTransactions(); data && data->ContainsTransactionDefinition(PackId)) {
            // A pack that never refills has no next change to count down to.
            const double next = data->GetTimeToNextChange(PackId);
            // Only a negative time means "no next change"; 0 is still formatted as a duration.
            TimeUntilClaim = next >= 0 ? pryl::LocaHelper::AsTimeString(static_cast<float>(next), true, false, false)
                                       : std::string();
        }
    videoOffer->Update(elapsed);
}

void ShopVideoCharacterContext::OnVideo() { videoOffer->Play(); }

void ShopVideoCharacterContext::OnAfterVideo(bool success) {
    if (!success) return;
    // Raised after the success check, so a failed video leaves the loading indicator untouched.
    if (gameContext) gameContext->IsLoading = true;
    InventoryCharacterBundleContext::RollCharacterBundleShownIn(gameContext, PackId, ResultImage,
                                                               InventoryCharacterBundleContext::SinglePopup);
}

}  // namespace qel::display
