#pragma once
// A zone of the world map and the screen of its buildings: the building
// panels, the storage, the trading post (level, sell factors, the next
// level's price) and the zone's outgoing transport route with the transport
// popup's model.
//
// Opening (OnOpenBreadCrumb): nothing when it is open; on the first visit of
// the run the analytics event "EnteredZone_" + Title; a locked zone shows the
// locked popup (only a forced selection opens it); nothing while a fade
// runs; else the fade into OnSelectZone.
//
// Ticked by its world only while it is the world's ActiveZone (and with 0 s
// when the root refreshes a world): the buildings, then the route, the
// trading post, the transport popup's model and the tutorial highlights.
// A zone whose world the save lacks is inert: no buildings, no route, no
// transport, and its tick does nothing.
//
// The trading-post figures keep their last values while the zone has no
// trading post (level 0), so a fresh zone shows a total factor of 0.
//
// Buttons (bound commands): OnClose, ClosePopups, UpgradeTradepost,
// ToggleAutoSell, OpenTadepostPopup (the popup "TradepostPopup" with this
// model, only once the trading post is unlocked).
#include <memory>
#include <string>

#include "engine/OrderedMap.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "game/screens/BuildingContext.h"
#include "game/screens/MapInteractableContext.h"
#include "game/screens/StorageProductContext.h"
#include "game/screens/TransportContext.h"
#include "game/screens/TransportPriorityContext.h"
#include "game/screens/TransportRouteContext.h"

namespace qel {
class QelGame;
class Zone;
}

namespace qel::display {

class RegionContext;
class WorldContext;
class WorldMapRoot;

class ZoneContext : public MapInteractableContext {
public:
    using Storage = engine::OrderedMap<std::string, double>;

    // Added to the trading post's sell factor by one more level.
    static constexpr double TradepostUpgradeStep = 0.2;
    static constexpr const char* TradepostPopupName = "TradepostPopup";

    ZoneContext(std::string zoneId, WorldContext* world, RegionContext* region);
    ~ZoneContext() override;

    engine::binding::Property<std::string> ZoneId{this, "ZoneId"};
    // One panel per building of the design, in its order.
    engine::binding::Collection<std::shared_ptr<BuildingContext>> Buildings{this, "Buildings"};
    // Not set by the game.
    engine::binding::Property<double> TotalStorage{this, "TotalStorage", 0.0};
    // The zone's outgoing route: the last of the design's route list.
    engine::binding::Property<std::shared_ptr<TransportRouteContext>> TransportRoute{this, "TransportRoute"};
    // The model of the popup "TransportPopup".
    engine::binding::Property<std::shared_ptr<TransportContext>> Transport{this, "Transport"};
    engine::binding::Property<bool> SellAutomatically{this, "SellAutomatically", false};
    engine::binding::Property<std::string> Icon{this, "Icon"};
    engine::binding::Property<bool> HasTradepost{this, "HasTradepost", false};
    engine::binding::Property<int> TradepostLevel{this, "TradepostLevel", 0};
    // The trading post's own sell factor.
    engine::binding::Property<double> TradepostMultiplier{this, "TradepostMultiplier", 0.0};
    // Own + external + 1: the factor on this zone's sell prices.
    engine::binding::Property<double> TradepostTotalMultiplier{this, "TradepostTotalMultiplier", 0.0};
    // What the trading posts of the towns before this one add.
    engine::binding::Property<double> TradepostExternalMultiplier{this, "TradepostExternalMultiplier", 0.0};
    engine::binding::Property<double> TradepostUpgradeChange{this, "TradepostUpgradeChange", 0.0};
    // The next level's price in the world currency, and whether it is affordable.
    engine::binding::Property<double> TradepostUpgradeCost{this, "TradepostUpgradeCost", 0.0};
    engine::binding::Property<bool> CanUpgradeTradepost{this, "CanUpgradeTradepost", false};
    engine::binding::Property<std::string> TradepostTitle{this, "TradepostTitle"};
    engine::binding::Property<std::string> TradepostImage{this, "TradepostImage"};
    // The saved zone is not unlocked.
    engine::binding::Property<bool> IsLocked{this, "IsLocked", false};
    // Pulsed by OnZoneSell (which the game does not call).
    engine::binding::Property<bool> PlaySellAnim{this, "PlaySellAnim", false};
    engine::binding::Property<bool> TutorialGrindHighlight{this, "TutorialGrindHighlight", false};
    engine::binding::Property<bool> TutorialBuildingHighlight{this, "TutorialBuildingHighlight", false};
    engine::binding::Property<bool> TutorialStorageHighlight{this, "TutorialStorageHighlight", false};
    engine::binding::Property<bool> TutorialTradepostHighlight{this, "TutorialTradepostHighlight", false};
    engine::binding::Property<bool> TutorialHunterHighlight{this, "TutorialHunterHighlight", false};
    engine::binding::Property<bool> TutorialTradepostCloseHighlight{this, "TutorialTradepostCloseHighlight", false};
    // Both from the remote flag "UseCharacterAnims".
    engine::binding::Property<bool> AnimationTestActive{this, "AnimationTestActive", false};
    engine::binding::Property<bool> UseCharacterAnims{this, "UseCharacterAnims", false};
    // Pulsed when the trading-post upgrade button is pressed.
    engine::binding::Property<bool> TriggerTradepostUpgradeAnim{this, "TriggerTradepostUpgradeAnim", false};
    // The save's tutorial step is below FTUE_OPEN_STORAGE.
    engine::binding::Property<bool> IsStorageLocked{this, "IsStorageLocked", false};
    // Copy of IsNew.
    engine::binding::Property<bool> IsNewContent{this, "IsNewContent", false};
    engine::binding::Property<bool> HasTransportRoute{this, "HasTransportRoute", false};

    engine::binding::Command OnCloseCommand{this, "OnClose", [this] { OnClose(); }};
    engine::binding::Command ClosePopupsCommand{this, "ClosePopups", [this] { ClosePopups(); }};
    engine::binding::Command UpgradeTradepostCommand{this, "UpgradeTradepost", [this] { UpgradeTradepost(); }};
    engine::binding::Command ToggleAutoSellCommand{this, "ToggleAutoSell", [this] { ToggleAutoSell(); }};
    engine::binding::Command OpenTadepostPopupCommand{this, "OpenTadepostPopup", [this] { OpenTadepostPopup(); }};

    // The saved zone's storage (the save's own map, not a copy); empty while
    // the zone is unknown. Refreshed each tick.
    const Storage& LocalStorage() const { return localStorage ? *localStorage : emptyStorage; }

    // The design record's IsEventZone.
    bool IsEventZone() const { return isEventZone; }
    // The saved zone; null when the save has no such world or zone.
    qel::Zone* Zone() const { return zone.get(); }
    const std::string& WorldId() const { return ownWorldId; }
    // The priority tab's model (also the transport popup's); null for an inert zone.
    TransportPriorityContext* TransportPriority() const { return priorityContext.get(); }

    void OnOpenBreadCrumb(bool force) override;
    void Update(float elapsed) override;
    void initBreadCrumb() override;
    // HasNewContent = some building panel is new.
    void checkForNewContent() override;
    void updateTutorialState() override;
    // Makes the zone the only open layer (a locked zone only when forced).
    void OnSelectZone(bool force);
    // Refreshes the buildings' quest markers, then HasQuestItem.
    void UpdateQuestState();
    void OnClose();
    // Step 16 goes back to 15 (the outro stays); then every popup closes.
    void ClosePopups();
    // Pulses the animation, buys a level when affordable; step 18 moves on
    // either way.
    void UpgradeTradepost();
    void ToggleAutoSell();
    void OpenTadepostPopup();
    void OnZoneSell(const std::string& zoneId);
    RegionContext* GetRegion() const { return parentContext; }
    WorldContext* GetWorld() const { return worldContext; }
    // The world is being dropped: the zone stops acting.
    void Detach();

private:
    void detachBuildings();
    QelGame* model() const;
    // The tutorial's step; finished without a tutorial.
    int tutorialStep() const;
    void nextTutorialStep();
    void updateTradepost();

    std::shared_ptr<qel::Zone> zone;
    WorldContext* worldContext;
    RegionContext* parentContext;
    std::string zoneIdStore;
    std::string ownWorldId;
    std::string tradepostId;
    std::shared_ptr<TransportPriorityContext> priorityContext;
    bool isEventZone = false;
    Storage* localStorage = nullptr;
    static inline const Storage emptyStorage{};
};

// The root of the zone's world map; null without a zone or a world.
WorldMapRoot* RootOf(const ZoneContext* zone);
// The game model behind the zone's world map, or null.
QelGame* GameOf(const ZoneContext* zone);

}  // namespace qel::display
