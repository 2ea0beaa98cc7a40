#pragma once
// The screen model of one world map and of everything shown around it: the
// world's currency and rate, the premium amount, the quest bar, the bottom
// icons, the black fade between map layers, the exit hint of the back key,
// the version text and the global speed boost ladder.
//
// Layers: the world map (nothing open), a continent, a region, a zone. At
// most one of ActiveContinent, ActiveRegion and ActiveZone is set. A tap on a
// node (its "OnOpenBreadCrumb") changes the layer inside a fade of 0.4 s on
// the engine's frame time: black in 0.15 s, the selection, 0.1 s black,
// back in 0.15 s, then every node is refreshed. While the fade runs
// (Blackout), unforced taps are dropped. The fade belongs to this world: it
// is killed when the world is dropped.
//
// The back key (BackKey) closes the top popup, else the zone (to its region,
// at once), else the region or continent (to the world map); on the world
// map the first press shows the exit hint for 2 s of game time and a second
// press within them writes the local save and quits the application.
//
// Built by the root screen model, which ticks the active world once per
// frame with the game's elapsed seconds; the root must outlive it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Tween.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "game/EventDefinition.h"
#include "game/WorldDefinition.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/GlobalSpeedBoostContext.h"
#include "game/screens/MapInteractableContext.h"
#include "game/screens/QuestContext.h"
#include "game/screens/RegionContext.h"
#include "game/screens/ZoneContext.h"

namespace qel::display {

class WorldMapRoot;

class WorldContext : public MapInteractableContext {
public:
    // Seconds of the fade: to black, held black, back from black.
    static constexpr float FadeOutTime = 0.15f;
    static constexpr float FadeHoldTime = 0.1f;
    static constexpr float FadeInTime = 0.15f;
    // Seconds the exit hint stays up after a back-key press on the world map.
    static constexpr double EscapeCooldownTime = 2.0;
    // Tutorial steps from which parts of the map show.
    static constexpr int QuestStep = 7;        // quest bar: step >= 7
    static constexpr int TransportStep = 10;   // transport icons: step > 10
    static constexpr int BottomIconsStep = 21; // bottom icons: step > 21

    WorldContext(WorldMapRoot& root, std::string worldId);
    ~WorldContext() override;

    engine::binding::Property<std::string> WorldId{this, "WorldId"};
    engine::binding::Property<bool> IsEventWorld{this, "IsEventWorld", false};
    engine::binding::Collection<std::shared_ptr<ContinentContext>> Continents{this, "Continents"};
    engine::binding::Property<std::shared_ptr<ContinentContext>> ActiveContinent{this, "ActiveContinent"};
    engine::binding::Property<bool> ContinentDisplayed{this, "ContinentDisplayed", false};
    engine::binding::Property<std::shared_ptr<RegionContext>> ActiveRegion{this, "ActiveRegion"};
    engine::binding::Property<bool> RegionDisplayed{this, "RegionDisplayed", false};
    engine::binding::Property<std::shared_ptr<ZoneContext>> ActiveZone{this, "ActiveZone"};
    engine::binding::Property<bool> ZoneDisplayed{this, "ZoneDisplayed", false};
    engine::binding::Property<double> Money{this, "Money", 0.0};
    engine::binding::Property<double> MoneyPerSecond{this, "MoneyPerSecond", 0.0};
    engine::binding::Property<double> PremiumAmount{this, "PremiumAmount", 0.0};
    engine::binding::Property<std::shared_ptr<QuestContext>> Quest{this, "Quest"};
    engine::binding::Property<bool> QuestDisplayed{this, "QuestDisplayed", false};
    engine::binding::Property<bool> BottomIconsDisplayed{this, "BottomIconsDisplayed", false};
    engine::binding::Property<bool> TransportDisplayed{this, "TransportDisplayed", false};
    engine::binding::Property<bool> Blackout{this, "Blackout", false};
    engine::binding::Property<float> BlackoutAlpha{this, "BlackoutAlpha", 0.0f};
    engine::binding::Property<bool> TutorialHighlightDisplayed{this, "TutorialHighlightDisplayed", false};
    engine::binding::Property<bool> EscapeDisplayed{this, "EscapeDisplayed", false};
    engine::binding::Property<std::string> Version{this, "Version"};
    engine::binding::Property<std::string> CurrencyIcon{this, "CurrencyIcon"};
    engine::binding::Property<std::string> CurrencyTextIcon{this, "CurrencyTextIcon"};
    engine::binding::Property<std::shared_ptr<GlobalSpeedBoostContext>> GlobalSpeedBoost{this, "GlobalSpeedBoost"};

    engine::binding::Command OpenIapShopCommand{this, "OpenIapShop", [this] { OpenIapShop(); }};
    engine::binding::Command OpenInventoryCommand{this, "OpenInventory", [this] { OpenInventory(); }};
    engine::binding::Command OpenCharactersCommand{this, "OpenCharacters", [this] { OpenCharacters(); }};
    engine::binding::Command OpenFeedbackMailCommand{this, "OpenFeedbackMail", [this] { OpenFeedbackMail(); }};
    engine::binding::Command handleBackButtonCommand{this, "handleBackButton", [this] { handleBackButton(); }};
    engine::binding::Command CloseOverlaysCommand{this, "CloseOverlays", [this] { CloseOverlays(); }};

    // The world definition's currency.
    std::string CurrencyId;
    // The constructor has run to its end.
    bool Initialized = false;

    // The world's breadcrumb entry: back to the world map (when something is
    // open, or forced); in an event world the event button's dispatcher.
    void OnOpenBreadCrumb(bool force) override;
    void Update(float elapsed) override;
    void initBreadCrumb() override;
    // After a layer closed: the breadcrumb of the layer that shows now (the
    // open continent's, else the world's), so none names a closed layer.
    void BreadCrumbOfOpenLayer();
    // HasNewContent = some continent is new.
    void checkForNewContent() override;
    // Closes every layer, without a fade; the breadcrumb shows the world.
    void SwitchToWorld(bool force);
    // The fade, with callback(force) as the selection at its darkest. Dropped
    // while a fade runs unless forced; a forced one replaces the running fade.
    void SwitchAnimation(std::function<void(bool)> callback, bool force);
    // Every continent, region and zone ticked once with 0 s, parents first.
    void ForceUpdateAll();
    // The map's zone of this id; null when no zone has it.
    std::shared_ptr<ZoneContext> FindZone(const std::string& zoneId) const;
    // Marks the node of this id as new and every other node not new.
    void SetIsNewUpdate(const std::optional<std::string>& newItemId);
    // The back key.
    void CloseTopMapLayer();
    // CloseTopMapLayer when the back key went down in this frame.
    void handleBackButton();
    void CloseOverlays();
    void tutorialUpdate();
    void OpenIapShop();
    void OpenInventory();
    void OpenCharacters();
    void OpenFeedbackMail();
    // The event of an event world; null otherwise.
    const EventDefinition* GetEventDefinition() const { return eventDefinition ? &*eventDefinition : nullptr; }

    WorldMapRoot& Root() const { return root; }
    // This world as a shared pointer; null when it is not held by one.
    std::shared_ptr<WorldContext> Self();
    // The tutorial's step (the finished step without a tutorial).
    int TutorialStep() const;

private:
    void saveAndQuit();
    double premiumAmount() const;

    WorldMapRoot& root;
    WorldDefinition definition;
    std::optional<EventDefinition> eventDefinition;
    double escapeCooldown = 0;
    engine::TweenHandle fade;
};

}  // namespace qel::display
