#pragma once
// The characters tab of the shop popup "IapShop": one card per unlocked
// character (level descending, then localised name), the player's
// experience, the rewarded video for experience, and the rank-up badge.
//
// One lives in the shop holder for the holder's whole life and is ticked
// through it. The card list is rebuilt only by RefreshCharacters (at
// construction and when a pack result popup closes); between those the cards
// only re-sort after a rank-up.
//
// The badge (NewCharacterUpgradeable, saved as NewUpgradableCharacter) rises
// when the number of characters ready to rank up grows from one frame to the
// next while the tab is not shown, and stays until the tab opens
// (ClearNewUpgradableCharacterBadge). The count is stored every frame
// (UpgradeableCharacterCount).
//
// The video: with the removal of ads bought, OnPlayAd executes
// "VideoExperience" at once; otherwise the video-loading helper plays one and
// the video reward manager executes "VideoExperience" after a success.
// Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "framework/VideoReward.h"
#include "game/screens/CharacterBase.h"
#include "game/screens/TurnOffAdsContext.h"
#include "game/screens/RewardedVideoOffer.h"
#include "platform/VideoLoadingAnimationHelper.h"

namespace qel {
class QelGameSave;
}

namespace qel::display {

class QelGameContext;
class ShopInventoryHolderContext;

class CharacterOverview : public pryl::UpdatedContext, public pryl::VideoReward {
public:
    static constexpr const char* VideoId = "VideoExperience";
    static constexpr const char* ExperienceItem = "Experience";

    // root: the running game's root (its remove-ads state, the loading
    // indicator); holder: the shop holder that owns this overview, asked
    // whether the characters tab is shown. Either may be null.
    CharacterOverview(QelGameContext* root, const ShopInventoryHolderContext* holder);
    ~CharacterOverview() override;

    // ---- bound, in declaration order ------------------------------------------
    engine::binding::Collection<std::shared_ptr<CharacterBase>> Characters{this, "Characters"};
    // Nothing sets it.
    engine::binding::Property<int> CharacterCount{this, "CharacterCount", 0};
    engine::binding::Property<int> TotalCharacters{this, "TotalCharacters", 0};
    engine::binding::Property<int> Experience{this, "Experience", 0};
    engine::binding::Property<int> ExperienceVideoBonus{this, "ExperienceVideoBonus", 0};
    engine::binding::Property<bool> VideoExperience{this, "VideoExperience", false};
    engine::binding::Property<bool> VideoExperienceAdAvailable{this, "VideoExperienceAdAvailable", false};
    // Written only while no video is available.
    engine::binding::Property<std::string> TimeToVideoAvailable{this, "TimeToVideoAvailable"};
    engine::binding::Property<bool> NewCharacterUpgradeable{this, "NewCharacterUpgradeable", false};
    engine::binding::Property<std::shared_ptr<TurnOffAdsContext>> TurnOffAds{this, "TurnOffAds"};

    engine::binding::Command OnPlayAdCommand{this, "OnPlayAd", [this] { OnPlayAd(); }};

    // A new card per saved character that is not LOCKED, in save order, then sorted.
    void RefreshCharacters();
    // Level descending, then LocalizedName ascending; stable. The same card objects.
    void OrderCharacters();
    // A card elsewhere ranked this character up: its card here shows the new
    // level before the list re-sorts.
    void OnCharacterRankedUp(const std::string& characterId);
    void Update(float elapsed) override;
    void OnPlayAd();
    void ClearNewUpgradableCharacterBadge();

    // ---- VideoReward ------------------------------------------------------------
    std::string RewardId() const override { return VideoId; }
    std::string Placement() const override { return VideoId; }
    std::optional<std::string> TransactionId() const override { return std::string(VideoId); }
    void OnAfterVideo(bool) override {}

    pryl::VideoLoadingAnimationHelper& VideoLoading() { return videoOffer->Loading(); }

private:
    QelGameContext* root;
    const ShopInventoryHolderContext* holder;
    std::unique_ptr<RewardedVideoOffer> videoOffer;
    std::shared_ptr<QelGameSave> saveData;
};

}  // namespace qel::display
