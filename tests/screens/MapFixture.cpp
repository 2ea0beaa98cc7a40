/*
 * Builds a running game for the map tests: a save is loaded through the data manager over engine
 * frames, the game model starts on that loaded object, and a MapRoot with one WorldContext per
 * saved world is placed over the model. From then on each engine frame drives the model and the
 * active world through a component that holds the root weakly. The helpers send commands down from
 * the root by path and read the result back from the breadcrumb and the world's active nodes. The
 * order of the setup matters, as each stage uses the one before it.
 */
#include "MapFixture.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Component.h"
#include "framework/CoreData.h"
#include "framework/DataManager.h"
#include "framework/EventManager.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/BackKey.h"
#include "support/StartupFakes.h"
#include "widgets/PopupViewHost.h"

namespace mapfixture {

using namespace qel::display;

namespace {

// The application object: its data manager and popup manager, and saving
// allowed while no offline income is pending, as for the game.
class MapMain : public testsupport::StubMain {
public:
    qel::QelGame* Game = nullptr;
    void Use(pryl::DataManager* data, pryl::PopupManager* popups) {
        dataManager = data;
        SetPopupManager(popups);
    }
    // While the save is loading Game is still null, and saving then counts as ready.
    bool IsReadyForSave() const override { return !Game || !Game->OfflineIncome(); }
};

// Ticks the game model, then the root, in the component step of each frame,
// as the running state does.
class RootTick : public engine::Component {
public:
    // Weak, so that the engine's component does not keep the root alive after the fixture has
    // released it.
    std::weak_ptr<MapRoot> Root;
    void Update(float dt) override {
        auto root = Root.lock();
        if (!root) return;
        // The model goes first, so the world shows the numbers of this frame and not of the last.
        if (root->Game) root->Game->Update(dt);
        root->Update(dt);
    }
};

}  // namespace

void MapRoot::SetBreadCrumb(std::shared_ptr<BreadCrumbContext> breadCrumb) {
    // Counts calls through the interface only; tests that assign BreadCrumb directly leave it
    // alone.
    ++BreadCrumbWrites;
    BreadCrumb = std::move(breadCrumb);
}

bool MapRoot::IsInTutorial() const {
    // Without a game or a save the map behaves as if the tutorial were over.
    const auto& save = Game ? Game->SaveData() : nullptr;
    return save && save->TutorialEnumStep != qel::TutorialEnum::FTUE_FINISHED;
}

std::shared_ptr<ShopInventoryHolderContext> MapRoot::RenewShopHolder() {
    ShopHolder = std::make_shared<ShopInventoryHolderContext>(nullptr);
    return ShopHolder.Get();
}

void MapRoot::Update(float elapsed) {
    if (const auto world = ActiveWorld.Get()) world->Update(elapsed);
}

// The initialisers run in the order the header declares the members, so Frames must stay above
// App. The lambda adds the platform manager and the remote data provider before the data manager,
// and Data is that same manager seen as its transaction engine.
MapFixture::MapFixture(std::function<void()> tables)
    : App(Frames.Engine().CreateGameObject("App")),
      Popups(App.AddComponent<pryl::PopupManager>()),
      Manager([this]() -> pryl::DataManager& {
          App.AddComponent<testsupport::FakePlatformManager>();
          App.AddComponent<testsupport::FakeRemoteDataProvider>();
          return App.AddComponent<pryl::DataManager>();
      }()),
      Data(Manager) {
    // This state is static and outlives a fixture, so it is cleared here and again in the
    // destructor.
    BackKey::Reset();
    engine::Application::Reset();
    pryl::PopupViewHost::AddDefaultBlocker(Popups);
    pryl::PopupViewHost::AddFrameworkPopups(Popups);
    for (const char* name : {"OfflinePopup", "QuestPopup", "IapShop"})
        pryl::PopupViewHost::AddPopup(Popups, {.Name = name, .Path = name, .TickModel = false});
    auto& main = App.AddComponent<MapMain>();
    main.Use(&Manager, &Popups);

    // Replaced tables must be in place before loading and the game's start.
    if (tables) tables();
    Manager.LoadAll<qel::QelGameSave>();
    // Loading takes several frames; the limit turns a load that never ends into a failed check
    // instead of a hang.
    for (int i = 0; i < 20 && !Manager.DataLoaded(); ++i) Frames.Step();
    EXPECT_TRUE(Manager.DataLoaded());
    auto root = std::dynamic_pointer_cast<pryl::CoreData<qel::QelGameSave>>(Data.CurrentData->Savedata);
    EXPECT_TRUE(root);
    // If the cast failed, the check above has already failed the test, and a new save avoids a
    // null access here.
    Game.Start(root ? root->Wrapper->Game : std::make_shared<qel::QelGameSave>());
    main.Game = Game.Game.get();

    Root = std::make_shared<MapRoot>();
    Root->Game = Game.Game.get();
    Root->PopupsManager = &Popups;
    Root->Tutorial = std::make_shared<TutorialContext>(nullptr);
    App.AddComponent<RootTick>().Root = Root;
    SetTutorialStep(static_cast<int>(Game.Save->TutorialEnumStep));
    BuildWorlds();
}

MapFixture::~MapFixture() {
    Root.reset();
    BackKey::Reset();
    engine::Application::Reset();
}

void MapFixture::BuildWorlds() {
    // The active world is a second owner, so clearing the list alone would leave the old world
    // alive.
    Root->ActiveWorld = nullptr;
    Root->Worlds.Clear();
    for (const auto& [worldId, world] : Game.Save->Worlds) Root->Worlds.Add(std::make_shared<WorldContext>(*Root, worldId));
    Root->ActiveWorld = Root->Worlds[0];
    Root->ActiveWorld.Get()->SwitchToWorld(true);
}

std::shared_ptr<WorldContext> MapFixture::AddEventWorld() {
    // The save must name the event as joined before the signal builds its world, and "Event0" must
    // exist before a context is made for it. The new world is not made active here.
    Game.Save->EventJoined = "Harvest";
    Game.Game->EventManager()->BuildRunningEvent.Emit("Harvest");
    auto world = std::make_shared<WorldContext>(*Root, "Event0");
    Root->Worlds.Add(world);
    return world;
}

RegionContext& MapFixture::Region(std::size_t continent, std::size_t region) const {
    return *Continent(continent).Regions[region];
}

ZoneContext& MapFixture::Zone(const std::string& zoneId) const {
    for (const auto& continent : World().Continents)
        for (const auto& region : continent->Regions)
            for (const auto& zone : region->Zones)
                if (zone->ObjectId == zoneId) return *zone;
    // A wrong id ends the test at once, as there is no zone to return a reference to.
    throw std::out_of_range("no zone " + zoneId);
}

bool MapFixture::Invoke(const std::string& path) { return Root->InvokeCommand(path); }

std::vector<std::string> MapFixture::Crumbs() const {
    std::vector<std::string> ids;
    const auto bar = Root->BreadCrumb.Get();
    if (!bar) return ids;
    for (const auto& node : bar->BreadCrumbs) {
        // Worlds are listed by WorldId, and a node without a design id shows up as "?" rather than
        // vanishing.
        if (const auto* world = dynamic_cast<const WorldContext*>(node.get())) ids.push_back(world->WorldId.Get());
        else ids.push_back(node->ObjectId.value_or("?"));
    }
    return ids;
}

std::string MapFixture::OpenLayer() const {
    const auto& world = World();
    // The first active node found is returned, so this relies on no more than one of the three
    // being set. With none set, the world map is open.
    if (const auto& c = world.ActiveContinent.Get()) return *c->ObjectId;
    if (const auto& r = world.ActiveRegion.Get()) return *r->ObjectId;
    if (const auto& z = world.ActiveZone.Get()) return *z->ObjectId;
    return "";
}

void MapFixture::SetTutorialStep(int step) {
    const auto value = static_cast<qel::TutorialEnum>(step);
    Root->Tutorial.Get()->SetTutorialStep(value, false);
    Game.Save->TutorialEnumStep = value;
    Game.Save->TutorialStep = step;
}

int MapFixture::TutorialStep() const { return static_cast<int>(Root->Tutorial.Get()->TutorialStep); }

}  // namespace mapfixture
