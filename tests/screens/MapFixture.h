#pragma once
// The world map over the game on the shipped content, driven by engine frames:
//
//   MapFixture map;                       // new game, worlds built, world map open
//   map.Invoke("ActiveWorld.Continents.0.OnOpenBreadCrumb");
//   map.Frames.Step(12, 0.05f);           // the fade: 0.4 s
//   map.Crumbs()                          // {"World0", "World0_Region0"}
//
// A small root (MapRoot) stands in for the game's root screen model: it
// holds the worlds, the active world, the breadcrumb, the tutorial and the
// shop holder. Each engine frame ticks the game model, then the active world,
// before the tweens advance. The application object carries a popup manager (with the
// views "OfflinePopup", "QuestPopup" and "IapShop") and a data manager over
// the game's save, so the back key's local save lands in save.dat.
//
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Property.h"
#include "framework/PopupManager.h"
#include "framework/TransactionEngine.h"
#include "game/screens/BreadCrumbContext.h"
#include "game/screens/ShopInventoryHolderContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"
#include "support/FrameHarness.h"
#include "support/GameHarness.h"
#include "support/PopupScene.h"
#include "support/RecordingTrackingProvider.h"

namespace pryl {
class DataManager;
}

namespace mapfixture {

class MapRoot : public engine::binding::Context, public qel::display::WorldMapRoot {
public:
    engine::binding::Property<std::shared_ptr<qel::display::WorldContext>> ActiveWorld{this, "ActiveWorld"};
    engine::binding::Collection<std::shared_ptr<qel::display::WorldContext>> Worlds{this, "Worlds"};
    engine::binding::Property<std::shared_ptr<qel::display::BreadCrumbContext>> BreadCrumb{this, "BreadCrumb"};
    engine::binding::Property<std::shared_ptr<qel::display::TutorialContext>> Tutorial{this, "Tutorial"};
    engine::binding::Property<std::shared_ptr<qel::display::ShopInventoryHolderContext>> ShopHolder{this, "ShopHolder"};

    qel::QelGame* Game = nullptr;
    pryl::PopupManager* PopupsManager = nullptr;
    int BreadCrumbWrites = 0;
    int EventButtonTaps = 0;

    qel::QelGame* GameModel() const override { return Game; }
    pryl::PopupManager* Popups() const override { return PopupsManager; }
    qel::display::TutorialContext* TutorialScreen() const override { return Tutorial.Get().get(); }
    qel::display::WorldContext* ActiveWorldScreen() const override { return ActiveWorld.Get().get(); }
    void SetBreadCrumb(std::shared_ptr<qel::display::BreadCrumbContext> breadCrumb) override;
    bool IsInTutorial() const override;
    void OnOpenEvent() override { ++EventButtonTaps; }
    std::shared_ptr<qel::display::ShopInventoryHolderContext> RenewShopHolder() override;
    // No loading indicator, remove-ads state or prestige of its own.
    pryl::GameContext* FrameworkContext() override { return nullptr; }
    std::shared_ptr<qel::display::TurnOffAdsContext> RemoveAds() const override { return nullptr; }
    qel::display::ShopInventoryHolderContext* ShopHolderScreen() const override { return ShopHolder.Get().get(); }
    qel::display::PrestigeContext* PrestigeScreen() const override { return nullptr; }
    std::vector<std::shared_ptr<qel::display::WorldContext>> WorldScreens() const override {
        return {Worlds.begin(), Worlds.end()};
    }
    bool ShowsEventWorld() const override { return false; }
    void OnClosePopups() override {
        if (PopupsManager) PopupsManager->CloseAllPopups();
    }
    void OpenEventInformationPopup() override {}

    void Update(float elapsed);
};

class MapFixture {
public:
    // tables: runs before the game starts, to replace design tables
    // (engine::Assets::Override("Definitions/Continents", ...)).
    explicit MapFixture(std::function<void()> tables = {});
    ~MapFixture();
    MapFixture(const MapFixture&) = delete;
    MapFixture& operator=(const MapFixture&) = delete;

    // The new game's worlds, the first one active and on its world map.
    void BuildWorlds();
    // Adds the event world "Event0" to the save and its world map to the root.
    std::shared_ptr<qel::display::WorldContext> AddEventWorld();

    qel::display::WorldContext& World() const { return *Root->ActiveWorld.Get(); }
    qel::display::ContinentContext& Continent(std::size_t i) const { return *World().Continents[i]; }
    qel::display::RegionContext& Region(std::size_t continent, std::size_t region = 0) const;
    qel::display::ZoneContext& Zone(const std::string& zoneId) const;

    // Taps by path from the root; false when no command is there.
    bool Invoke(const std::string& path);
    // The breadcrumb's entries: world ids for worlds, design ids for the others.
    std::vector<std::string> Crumbs() const;
    // The open layer's id: "", a continent, region or zone id.
    std::string OpenLayer() const;
    // Tutorial step in the tutorial and in the save.
    void SetTutorialStep(int step);
    int TutorialStep() const;
    // A whole fade's frames.
    void FinishFade() { Frames.Step(10, 0.05f); }

    testsupport::GameHarness Game;
    testsupport::RecordingTracking Tracking;
    testsupport::FrameHarness Frames;
    engine::GameObject& App;
    pryl::PopupManager& Popups;
    // The application's data manager, and its transaction engine that the
    // tests read and change.
    pryl::DataManager& Manager;
    pryl::TransactionEngine& Data;
    std::shared_ptr<MapRoot> Root;
};

}  // namespace mapfixture
