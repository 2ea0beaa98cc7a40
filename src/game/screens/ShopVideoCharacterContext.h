#pragma once
// The free character pack of the shop tab: one "VideoCharacterPack" rolled
// for a rewarded video, claimable while the timed item is owned. The shop
// ticks it only while the shop is unlocked and the remote flag
// "ShowVideoCharacterBox" is on.
//
// With the removal of ads bought the pack is rolled at once, without a
// video. After a successful video the loading indicator covers the roll and
// the result shows in "CharacterBoxSingle"; an empty or failed roll (no pack
// owned) logs "RandomLoot Roll failed!" and grants nothing.
//
// Every new row registers under the reward id "VideoCharacterPack" and so
// replaces the registration of the previous one: a video's result reaches
// the newest row. A video the application was killed in is settled once a
// row has registered (VideoRewardManager).
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "framework/VideoReward.h"
#include "game/screens/TurnOffAdsContext.h"
#include "game/screens/RewardedVideoOffer.h"
#include "platform/VideoLoadingAnimationHelper.h"

namespace qel::display {

class QelGameContext;

class ShopVideoCharacterContext : public pryl::UpdatedContext, public pryl::VideoReward {
public:
    static constexpr const char* PackId = "VideoCharacterPack";
    // The pack image the result popup shows.
    static constexpr const char* ResultImage = "icon";

    explicit ShopVideoCharacterContext(QelGameContext* gameContext);
    ~ShopVideoCharacterContext() override;

    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> Description{this, "Description"};
    engine::binding::Property<std::string> Icon{this, "Icon"};
    engine::binding::Property<std::string> TimeUntilClaim{this, "TimeUntilClaim"};
    engine::binding::Property<bool> CanClaim{this, "CanClaim", false};
    engine::binding::Property<std::shared_ptr<TurnOffAdsContext>> TurnOffAds{this, "TurnOffAds"};

    engine::binding::Command OnVideoCommand{this, "OnVideo", [this] { OnVideo(); }};

    void Update(float elapsed) override;
    void OnVideo();

    // ---- VideoReward ----------------------------------------------------------------
    std::string RewardId() const override { return PackId; }
    std::string Placement() const override { return PackId; }
    std::optional<std::string> TransactionId() const override { return std::nullopt; }
    bool WaitForConfirmation() const override { return false; }
    void OnAfterVideo(bool success) override;

private:
    QelGameContext* gameContext;
    std::unique_ptr<RewardedVideoOffer> videoOffer;
};

}  // namespace qel::display
