#pragma once
// The global speed boost of one world: a ladder of rewarded videos. The
// first video starts the bottom step's boost (its factor for its duration);
// each further video while the boost runs replaces it with the next step's
// factor and full duration, up to the top step. When the boost runs out,
// the next Update puts the ladder back at the bottom (here and in the save).
// The step is saved per world, so a boost running across a restart keeps its
// place on the ladder.
//
// Exists only while the remote flag "GlobalSpeedBoost" is on; otherwise the
// model stays empty and its Update and commands do nothing. The factors and
// durations are the remote texts "GlobalSpeedBoostFactors" and
// "GlobalSpeedBoostTimes" (comma-separated, "." decimals).
//
// Built and ticked by its world screen model (one per world); the building
// panels and the routes show the world's instance. Shown in the popup
// "GlobalSpeedBoost".
//
// Guards worth knowing:
// - The ladder has as many steps as both texts have good numbers from the
//   start (factors above 0, durations not negative); a piece that is no such
//   number ends it there with a warning, so a short or damaged text can never
//   index past a list.
// - A saved step outside 0..steps (a damaged save, a shorter ladder) is taken
//   back into that range.
// - Every world's ladder offers its video under the one reward id; the
//   ladder whose video button is tapped registers itself again first, so
//   the reward reaches the world the player asked for.
// - The save is read through the game model each time, so a replaced save
//   is never written through a stale pointer.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Signal.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "framework/VideoReward.h"
#include "game/screens/GlobalSpeedBoostArrowContext.h"
#include "game/screens/TurnOffAdsContext.h"
#include "game/screens/RewardedVideoOffer.h"
#include "platform/VideoLoadingAnimationHelper.h"

namespace pryl {
class PopupManager;
}

namespace qel {
class QelGameSave;
}

namespace qel::display {

class WorldContext;

class GlobalSpeedBoostContext : public pryl::UpdatedContext, public pryl::VideoReward {
public:
    static constexpr const char* PopupName = "GlobalSpeedBoost";
    static constexpr const char* VideoRewardId = "GlobalSpeedBoost";
    static constexpr const char* VideoPlacement = "GlobalSpeedBoost";

    // world: the owning world screen model; saveData: the game's save.
    GlobalSpeedBoostContext(WorldContext* world, QelGameSave* saveData);
    ~GlobalSpeedBoostContext() override;

    engine::binding::Property<std::string> BoostTime{this, "BoostTime"};
    engine::binding::Property<bool> GlobalSpeedBoostAvailable{this, "GlobalSpeedBoostAvailable", false};
    engine::binding::Property<bool> GlobalSpeedBoostActive{this, "GlobalSpeedBoostActive", false};
    engine::binding::Property<bool> Upgradeable{this, "Upgradeable", false};
    engine::binding::Collection<std::shared_ptr<GlobalSpeedBoostArrowContext>> BoostArrows{this, "BoostArrows"};
    engine::binding::Property<double> CurrentMoneyPerSecond{this, "CurrentMoneyPerSecond", 0.0};
    engine::binding::Property<double> MoneyPerSecondPreview{this, "MoneyPerSecondPreview", 0.0};
    engine::binding::Property<std::shared_ptr<TurnOffAdsContext>> TurnOffAds{this, "TurnOffAds"};
    engine::binding::Property<std::string> DescriptionTextTime{this, "DescriptionTextTime"};

    engine::binding::Command PlayAdCommand{this, "PlayAd", [this] { PlayAd(); }};
    engine::binding::Command OpenGlobalSpeedBoostPopupCommand{this, "OpenGlobalSpeedBoostPopup",
                                                              [this] { OpenGlobalSpeedBoostPopup(); }};
    engine::binding::Command CloseGlobalSpeedBoostPopupCommand{this, "CloseGlobalSpeedBoostPopup",
                                                               [this] { CloseGlobalSpeedBoostPopup(); }};

    // How many steps were bought during the running boost (not bound).
    int BoostStep() const { return boostStep; }
    // Upgradeable follows; the rungs show the new step.
    void SetBoostStep(int value);
    // The number of steps of the ladder.
    int Steps() const { return static_cast<int>(globalSpeedBoostFactors.size()); }

    void Update(float elapsed) override;
    // The video button; with ads removed the step is bought at once.
    void PlayAd();
    void OpenGlobalSpeedBoostPopup();
    void CloseGlobalSpeedBoostPopup();
    void SetUpBoostArrows();
    void UpdateBoostArrowState(int index);
    void SetDescritptionTextTime();

    // ---- the video offer ------------------------------------------------------------
    std::string RewardId() const override { return VideoRewardId; }
    std::string Placement() const override { return VideoPlacement; }
    // Success buys the next step: its full duration and factor.
    void OnAfterVideo(bool success) override;

    pryl::VideoLoadingAnimationHelper* VideoLoading() const { return videoOffer ? &videoOffer->Loading() : nullptr; }

private:
    QelGameSave* save() const;
    const std::string& worldId() const;
    pryl::PopupManager* popups() const;

    std::unique_ptr<RewardedVideoOffer> videoOffer;
    WorldContext* worldContext = nullptr;
    QelGameSave* saveData = nullptr;
    std::vector<double> globalSpeedBoostFactors;
    std::vector<double> globalSpeedBoostTimes;
    int boostStep = 0;
    engine::Connection languageConnection;
};

}  // namespace qel::display
