// The game model's start: from a save, the migration and the remote tuning,
// the managers and the unlock repair, the event worlds. The tick is in
// QelGameTick.cpp; building worlds from the design is WorldSetup's,
// migrating a save SaveMigration's, the tuning RemoteTuning's, the event
// worlds EventWorlds'.
#include "game/QelGame.h"

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/EventManager.h"
#include "framework/LocaHelper.h"
#include "game/Definitions.h"
#include "game/EventWorlds.h"
#include "game/GameConfig.h"
#include "game/GameManagers.h"
#include "game/QelBonusManager.h"
#include "game/RateModel.h"
#include "game/RemoteTuning.h"
#include "game/SaveMigration.h"
#include "game/SettledFlows.h"
#include "game/TransportManager.h"
#include "game/WorldSetup.h"
#include "game/ZoneManager.h"

namespace qel {

namespace {

QelGame* instance = nullptr;

}  // namespace

QelGame::QelGame(pryl::PopupManager* popupManager) : popupManager(popupManager) {
    instance = this;
    engine::Application::SetTargetFrameRate(60);
}

QelGame::~QelGame() {
    // The managers point into the save and the tables: they go first.
    retired.clear();
    managers.reset();
    if (instance == this) instance = nullptr;
}

QelGame* QelGame::Instance() { return instance; }

ZoneManager* QelGame::ZoneManager() const { return managers ? managers->Zones.get() : nullptr; }
TransportManager* QelGame::TransportManager() const { return managers ? managers->Transports.get() : nullptr; }
UnlockManager* QelGame::UnlockManager() const { return managers ? managers->Unlocks.get() : nullptr; }
QelBonusManager* QelGame::BonusManager() const { return managers ? managers->Bonus.get() : nullptr; }
PrestigeManager* QelGame::PrestigeManager() const { return managers ? managers->Prestige.get() : nullptr; }
pryl::EventManager* QelGame::EventManager() const { return managers ? managers->Events.get() : nullptr; }
CharacterManager* QelGame::CharacterManager() const { return managers ? managers->Characters.get() : nullptr; }

pryl::DataManager* QelGame::dataManager() { return pryl::LoadedDataManager(); }

void QelGame::stopStart(std::string reason) {
    engine::Log::Error("The game cannot start: " + reason);
    if (!startError) startError = std::move(reason);
}

// ---- start -----------------------------------------------------------------------

void QelGame::InitFromSave(std::shared_ptr<QelGameSave> save, const std::string& oldVersion) {
    startError.reset();
    definitions = std::make_unique<Definitions>();
    // The rate model numbers products and keeps recipes of the old tables.
    rateModel.reset();
    saveData = std::move(save);
    if (!saveData) {
        stopStart("no game save");
        return;
    }
    if (!definitions->Loaded()) {
        stopStart(definitions->Error().value_or("the design tables did not load"));
        return;
    }

    const bool freshSave = saveData->Currencies.empty();
    newUser = freshSave;
    if (!freshSave) {
        // A damaged save may name the main world with nothing in it.
        const auto* mainWorld = saveData->Worlds.Find(MainWorld);
        if (!mainWorld || !*mainWorld) {
            stopStart(std::string("the save has no world ") + MainWorld);
            return;
        }
        SaveMigration::FromVersion(*saveData, oldVersion);
        SaveMigration::AddMissingContent(*saveData);
    } else {
        initFirstGame();
    }
    RemoteTuning::Apply(*saveData, freshSave);
    InitializeGame(*saveData);
    HandleUnlocks();
    applyLanguage();
    newUser = false;
}

void QelGame::applyLanguage() {
    if (saveData->Language.empty()) saveData->Language = "English";
    // What the platform manager's SetLanguage does, with or without one.
    engine::Localization::Instance().SetLanguage(saveData->Language);
    pryl::LocaHelper::ResetCulture();
}

void QelGame::initFirstGame() {
    saveData->LegacyQuest = false;
    saveData->Language = engine::Localization::Instance().CurrentLanguage();
    InitializeSaveGame();
}

void QelGame::InitializeSaveGame() {
    saveData->Worlds.Clear();
    auto world = std::make_shared<World>();
    WorldSetup::AddZones(*saveData, *world, MainWorld, FirstBuilding);
    WorldSetup::AddTransports(*world, MainWorld);
    saveData->Worlds.Set(MainWorld, world);
    // A negative or broken start money would be the player's debt.
    saveData->Currencies.Set("Money",
                             GameConfig::RemoteNumber("StartGold", GameConfig::Range::NonNegative(), 0, newUser, true));
    InitializeGame(*saveData);
}

void QelGame::InitializeGame(QelGameSave& save) {
    RelinkReport report;
    auto next = GameManagers::Make(this, save, report);

    auto& connections = next->Connections;
    connections += next->Events->BuildRunningEvent.Connect([this](const std::string& name) { addEventWorld(name); });
    connections += next->Events->CleanUpRunningEvent.Connect([this] { cleanEvent(); });
    connections += next->Zones->SimulateRequested.Connect([this] { Simulate(); });
    connections += next->Transports->SimulateRequested.Connect([this] { Simulate(); });
    connections += next->Bonus->AchievementReached.Connect(
        [this](const AchievementPtr& achievement) { ShowAchievementUnlockedPopup(achievement); });

    if (managers) {
        // The replaced set may be running the call that got here (prestige):
        // it stops listening now and goes at the next tick.
        managers->Connections = {};
        retired.push_back(std::move(managers));
    }
    managers = std::move(next);

    if (!report.Ok()) {
        std::string problems;
        for (const auto& problem : report.Problems) problems += (problems.empty() ? "" : "; ") + problem;
        stopStart("the save names what the design tables lack: " + problems);
    }
}

void QelGame::releaseRetiredManagers() { retired.clear(); }

void QelGame::HandleUnlocks() {
    if (_handledUnlocks || !saveData || !managers) return;
    _handledUnlocks = true;
    SaveMigration::RepairClaimedUnlocks(*saveData, *managers->Unlocks);
}

void QelGame::addZonesToWorld(World& world, const std::string& worldId, const std::string& first_building) {
    if (saveData) WorldSetup::AddZones(*saveData, world, worldId, first_building);
}

void QelGame::addTransportsToWorld(World& world, const std::string& worldId) {
    WorldSetup::AddTransports(world, worldId);
}

// ---- event worlds ---------------------------------------------------------------------

void QelGame::addEventWorld(const std::string& eventName) {
    if (saveData) EventWorlds::Add(*saveData, TransportManager(), eventName);
}

void QelGame::cleanEvent() {
    if (saveData) EventWorlds::Clean(*saveData, TransportManager());
}

void QelGame::CheckForRewardUnlock(const EventDefinition& def, const std::string& factoryId) {
    if (saveData) EventWorlds::GrantReward(*saveData, def, factoryId);
}

void QelGame::ShowAchievementUnlockedPopup(const AchievementPtr& achievement) { OnNewAchievement.Emit(achievement); }

}  // namespace qel
