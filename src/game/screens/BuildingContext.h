#pragma once
// One building of a zone: its tile on the zone screen and the popup
// "BuildingPopup". It shows the building's factories (one FactoryContext per
// regular factory, the manual factory apart), the buy and upgrade hints, the
// goods finished this frame as flying feedback (or a currency pulse when they
// went straight to sale), the rewarded-video cycle boost and the character
// tab.
//
// The zone screen model builds one per building of its zone and ticks it
// while the zone is open. A locked building refreshes only IsLocked,
// HasCharacterAssigned and HasManualFactory.
//
// The boost is saved in the game save (Bonus.BuildingBoostTimer[BuildingId],
// seconds left); a video sets it to the full "CycleBoostTime", never adds.
//
// Buttons (bound commands): OnOpenBuilding, OnClose, OpenBuildingTab,
// OpenCharacterSelectionTab, OnVideo.
#include <memory>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "framework/VideoReward.h"
#include "game/BuildingDefinition.h"
#include "game/screens/CharacterSelectionContext.h"
#include "game/screens/FactoryContext.h"
#include "game/screens/GlobalSpeedBoostContext.h"
#include "game/screens/ProductCollectionContext.h"
#include "game/screens/ResourceContext.h"
#include "game/screens/TurnOffAdsContext.h"
#include "game/screens/RewardedVideoOffer.h"

namespace pryl {
class VideoLoadingAnimationHelper;
}

namespace qel {
class Building;
class QelGame;
class QelGameSave;
class ZoneManager;
}  // namespace qel

namespace qel::display {

class WorldContext;
class WorldMapRoot;
class ZoneContext;

// Held by a shared pointer (the popup manager keeps the open panel).
class BuildingContext : public pryl::UpdatedContext,
                        public pryl::VideoReward,
                        public std::enable_shared_from_this<BuildingContext> {
public:
    static constexpr const char* PopupName = "BuildingPopup";

    // Only the zone screen model builds building panels; it must outlive the
    // panel. building is the saved building of the zone (kept alive here).
    BuildingContext(std::string buildingId, ZoneContext* parentContext, std::shared_ptr<qel::Building> building);
    ~BuildingContext() override;

    // ---- bound, in declaration order ------------------------------------------
    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> BuildingId{this, "BuildingId"};
    // The regular factories, in the design's order.
    engine::binding::Collection<std::shared_ptr<FactoryContext>> Factories{this, "Factories"};
    engine::binding::Property<std::shared_ptr<FactoryContext>> ManualFactory{this, "ManualFactory"};
    engine::binding::Property<std::string> Image{this, "Image"};
    // The goods finished in this frame; none on other frames.
    engine::binding::Property<std::shared_ptr<ProductCollectionContext>> Feedback{this, "Feedback"};
    engine::binding::Property<bool> IsLocked{this, "IsLocked", false};
    engine::binding::Property<bool> TutorialFirstUnlockHighlight{this, "TutorialFirstUnlockHighlight", false};
    engine::binding::Property<double> PanelOffset{this, "PanelOffset", 0.0};
    // Pulsed with the world currency's icon when finished goods went to sale.
    engine::binding::Property<std::shared_ptr<ResourceContext>> MoneyFeedback{this, "MoneyFeedback"};
    engine::binding::Property<bool> UpgradeHintDisplayed{this, "UpgradeHintDisplayed", false};
    engine::binding::Property<bool> BuyHintDisplayed{this, "BuyHintDisplayed", false};
    engine::binding::Property<bool> IsAdRunning{this, "IsAdRunning", false};
    engine::binding::Property<std::string> BoostTimeLeft{this, "BoostTimeLeft"};
    engine::binding::Property<std::string> MaxBoostTime{this, "MaxBoostTime"};
    engine::binding::Property<double> BoostStrength{this, "BoostStrength", 0.0};
    engine::binding::Property<bool> AdUnlocked{this, "AdUnlocked", false};
    engine::binding::Property<bool> HasManualFactory{this, "HasManualFactory", false};
    engine::binding::Property<bool> IsNew{this, "IsNew", false};
    // A new one each time the character tab opens.
    engine::binding::Property<std::shared_ptr<CharacterSelectionContext>> CharacterSelection{this, "CharacterSelection"};
    engine::binding::Property<bool> CharacterSelectionOpened{this, "CharacterSelectionOpened", false};
    engine::binding::Property<bool> BuildingOpened{this, "BuildingOpened", false};
    engine::binding::Property<bool> HasCharacterAssigned{this, "HasCharacterAssigned", false};
    engine::binding::Property<bool> TutorialCharacterHighlight{this, "TutorialCharacterHighlight", false};
    engine::binding::Property<bool> TutorialCloseHighlight{this, "TutorialCloseHighlight", false};
    // Taken when the popup opens: false in an event world.
    engine::binding::Property<bool> DisplayCharacterSelection{this, "DisplayCharacterSelection", false};
    engine::binding::Property<bool> HasQuestItem{this, "HasQuestItem", false};
    // The world screen model's (shared, not owned).
    engine::binding::Property<std::shared_ptr<GlobalSpeedBoostContext>> GlobalSpeedBoost{this, "GlobalSpeedBoost"};
    engine::binding::Property<std::shared_ptr<TurnOffAdsContext>> TurnOffAds{this, "TurnOffAds"};

    engine::binding::Command OnOpenBuildingCommand{this, "OnOpenBuilding", [this] { OnOpenBuilding(); }};
    engine::binding::Command OnCloseCommand{this, "OnClose", [this] { OnClose(); }};
    engine::binding::Command OpenBuildingTabCommand{this, "OpenBuildingTab", [this] { OpenBuildingTab(); }};
    engine::binding::Command OpenCharacterSelectionTabCommand{this, "OpenCharacterSelectionTab",
                                                              [this] { OpenCharacterSelectionTab(); }};
    engine::binding::Command OnVideoCommand{this, "OnVideo", [this] { OnVideo(); }};

    void Update(float elapsed) override;

    // ---- the boost's video offer ------------------------------------------------
    std::string RewardId() const override { return "BuildingVideoReward_" + BuildingId.Get(); }
    std::string Placement() const override { return "DoubleSpeed_" + BuildingId.Get(); }
    // Success sets the boost timer to its full length and re-runs the rates.
    void OnAfterVideo(bool success) override;

    // The tile's tap: a locked building shows the locked popup instead.
    void OnOpenBuilding();
    void OnClose();
    void OpenBuildingTab();
    void OpenCharacterSelectionTab();
    // Ads removed: the boost at once; else through the video-loading helper.
    void OnVideo();
    // The zone's quest refresh: whether a regular factory makes the quest's product.
    void UpdateQuestState();
    void SetIsNew(const std::string& newItemId);

    // Whether finished goods of productId go straight to sale in zoneId: sets
    // transportMaxReached from the zone manager's ZoneTransportMaxReached
    // (entering true for a product the zone's route does not carry), and
    // leaves it unchanged when the zone manager has nothing for the zone.
    static void MaxContainsProduct(bool& transportMaxReached, const std::string& zoneId,
                                   const std::string& productId, qel::ZoneManager* zoneManager);

    // The zone screen model is going (or its world was dropped) while the
    // panel may live on in the popup manager: from now on the panel and its
    // factories do nothing that needs the zone. The zone calls it.
    void Detach();

    ZoneContext* GetZone() const { return parentContext; }
    // The zone's world and the root of the map; null once the zone is detached.
    WorldContext* GetWorld() const;
    WorldMapRoot* Root() const;
    // The game model and its save; null without them.
    qel::QelGame* Game() const;
    qel::QelGameSave* Save() const;
    // The tutorial's step (finished without a tutorial), and moving it on.
    int TutorialStep() const;
    void NextTutorialStep();
    // Whether the root's active world is an event world.
    bool InEventWorld() const;
    // The saved building.
    qel::Building* OwnBuilding() const { return ownBuilding.get(); }
    float BoostTime() const { return boostTime; }
    pryl::VideoLoadingAnimationHelper* VideoLoading() const { return videoOffer ? &videoOffer->Loading() : nullptr; }

private:
    void updatePanelOffset();
    void updateFeedback(const engine::OrderedMap<std::string, double>& earned);

    float boostTime = 0;
    ZoneContext* parentContext;
    // A copy: a reload of the design replaces the tables.
    qel::BuildingDefinition definition;
    std::shared_ptr<qel::Building> ownBuilding;
    std::unique_ptr<RewardedVideoOffer> videoOffer;
};

}  // namespace qel::display
