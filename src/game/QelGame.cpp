// The game model's start: from a save, version migration, the managers, the
// unlock repair, the worlds built from the design tables and the event
// worlds. The tick is in QelGameTick.cpp.
#include "game/QelGame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "framework/Constants.h"
#include "framework/DataManager.h"
#include "framework/EventManager.h"
#include "framework/LocaHelper.h"
#include "framework/PrylMain.h"
#include "game/CharacterManager.h"
#include "game/CharacterPackRoll.h"
#include "game/Definitions.h"
#include "game/GameConfig.h"
#include "game/PrestigeManager.h"
#include "game/QelBonusManager.h"
#include "game/RateModel.h"
#include "game/SettledFlows.h"
#include "game/SaveLinker.h"
#include "game/TransportManager.h"
#include "game/UnlockManager.h"
#include "game/ZoneManager.h"
#include "platform/PlatformManager.h"

namespace qel {

QelGame::Managers::Managers() = default;
QelGame::Managers::~Managers() = default;

namespace {

QelGame* instance = nullptr;

// The first three dot-separated parts of a version text as numbers; a part
// that is not a number reads as 0. Nullopt for fewer than three parts.
std::optional<std::array<std::int32_t, 3>> versionParts(const std::string& version) {
    std::array<std::int32_t, 3> parts{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (start > version.size()) return std::nullopt;
        std::size_t dot = version.find('.', start);
        std::string_view part = std::string_view(version).substr(start, dot == std::string::npos ? std::string::npos
                                                                                                 : dot - start);
        std::int32_t value = 0;
        if (!engine::num::TryParseInt32(part, value)) value = 0;
        parts[i] = value;
        if (dot == std::string::npos) {
            if (i < 2) return std::nullopt;
            break;
        }
        start = dot + 1;
    }
    return parts;
}

// The amount the first main-world quest for the product asks, or 0.
double questAmount(std::string_view product) {
    const auto* steps = Definitions::UNLOCKSTEPS.Find(QelGame::MainWorld);
    if (!steps) return 0;
    for (const auto& step : *steps)
        if (step.Product == product) return step.Amount;
    return 0;
}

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

pryl::DataManager* QelGame::dataManager() {
    auto* app = pryl::PrylMain<>::Instance();
    auto* data = app ? app->DataManager() : nullptr;
    return data && data->CurrentData ? data : nullptr;
}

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
        if (!saveData->Worlds.Contains(MainWorld)) {
            stopStart(std::string("the save has no world ") + MainWorld);
            return;
        }
        checkForUpdate(oldVersion);
        migrateGame();
    } else {
        initFirstGame();
    }
    initTests(freshSave);
    InitializeGame(*saveData);
    HandleUnlocks();
    applyLanguage();
    newUser = false;
}

void QelGame::applyLanguage() {
    if (saveData->Language.empty()) saveData->Language = "English";
    auto* app = pryl::PrylMain<>::Instance();
    if (auto* platform = app ? app->PlatformManager() : nullptr) {
        platform->SetLanguage(saveData->Language);
    } else {
        engine::Localization::Instance().SetLanguage(saveData->Language);
        pryl::LocaHelper::ResetCulture();
    }
}

void QelGame::checkForUpdate(const std::string& oldVersion) {
    auto parts = versionParts(oldVersion);
    if (!parts) {
        // Only a save from outside carries such a version; nothing to compare
        // it with, and a guess could reset the player's game.
        engine::Log::Warning("Save version \"" + oldVersion + "\" has no three parts; no version migration");
        return;
    }
    const auto [a, b, c] = *parts;
    if (a == 0 && b == 0 && c <= 10) {
        engine::Log::Error("RESET GAME");
        auto* app = pryl::PrylMain<>::Instance();
        if (auto* platform = app ? app->PlatformManager() : nullptr) platform->ForceNewUser("", "");
    }
    if (a == 0 && b == 0 && c <= 14) {
        engine::Log::Error("New Quest Migration");
        auto& world = *saveData->Worlds.At(MainWorld);
        if (world.UnlockStep >= 2) world.UnlockStep += 2;
        else if (world.UnlockStep == 1) world.UnlockStep += 1;
    }
    if (a == 0 && b == 0 && c <= 21) {
        engine::Log::Error("New Tutorial Migration");
        const int step = static_cast<int>(saveData->TutorialEnumStep);
        if (step >= 8) saveData->TutorialEnumStep = static_cast<TutorialEnum>(std::min(step + 2, 30));
    }
    // The condition of this step admits no released version (a negative
    // patch number); it is kept as it was written.
    if (a == 1 && b == 2 && c < 0) {
        if (saveData->TutorialEnumStep != TutorialEnum::FTUE_FINISHED) {
            saveData->TutorialEnumStep = static_cast<TutorialEnum>(std::clamp(saveData->TutorialStep, 0, 30));
        } else if (auto* data = dataManager();
                   data && data->ContainsTransactionDefinition("TutorialCharacterPack") &&
                   data->GetItemAmount("TutorialCharacterPack") >= 1) {
            // Opened without a screen: the player sees the characters in the guild.
            CharacterPackRoll::Roll("TutorialCharacterPack", nullptr);
        }
    }
}

void QelGame::migrateGame() {
    World& world = *saveData->Worlds.At(MainWorld);
    for (const auto& [product, def] : Definitions::PRODUCTS) {
        world.ProducedProducts.GetOrInsert(product);
        world.ProducedProductsTotal.GetOrInsert(product);
    }
    addZonesToWorld(world, MainWorld, FirstBuilding);
    addTransportsToWorld(world, MainWorld);
    migrateBuildingIds();
    addCharactersToSave();
}

void QelGame::migrateBuildingIds() {
    for (const auto& [worldId, world] : saveData->Worlds) {
        if (!world) continue;
        for (const auto& [zoneId, zone] : world->Zones) {
            if (!zone) continue;
            for (const auto& [buildingId, building] : zone->Buildings)
                if (building) building->BuildingId = buildingId;
        }
    }
}

void QelGame::addCharactersToSave() {
    for (const auto& [id, def] : Definitions::CHARACTERS)
        if (!saveData->Characters.Contains(id)) saveData->Characters.Set(id, std::make_shared<Character>(def));
}

void QelGame::initFirstGame() {
    saveData->LegacyQuest = false;
    saveData->Language = engine::Localization::Instance().CurrentLanguage();
    InitializeSaveGame();
}

void QelGame::InitializeSaveGame() {
    saveData->Worlds.Clear();
    auto world = std::make_shared<World>();
    addZonesToWorld(*world, MainWorld, FirstBuilding);
    addTransportsToWorld(*world, MainWorld);
    saveData->Worlds.Set(MainWorld, world);
    // A negative or broken start money would be the player's debt.
    saveData->Currencies.Set("Money",
                             GameConfig::RemoteNumber("StartGold", GameConfig::Range::NonNegative(), 0, newUser, true));
    InitializeGame(*saveData);
}

void QelGame::initTests(bool newUserRead) {
    auto& constants = pryl::Constants::Instance();
    using Range = GameConfig::Range;
    auto flag = [&](std::string_view key) { return constants.GetRemoteBool(key, newUserRead, true); };
    auto text = [&](std::string_view key) { return constants.GetRemoteString(key, newUserRead, true); };
    auto number = [&](std::string_view key, Range range, double fallback) {
        return GameConfig::RemoteNumber(key, range, fallback, newUserRead, true);
    };

    flag("ZoneAnimation");
    std::string quests = "UnlockStepsGold";
    if (!saveData->LegacyQuest) quests = flag("UseGoldQuest") ? "UnlockStepsGold" : "UnlockSteps";
    if (auto error = Definitions::RefreshQuests(quests)) engine::Log::Error("Quests not refreshed: " + *error);
    // A price multiplier of 0 (a missing value) would make every good worthless.
    Definitions::RefreshProductPrices(number("ProductPriceMultiplier", Range::Positive(), 1.0));
    text("UseNotification");
    flag("UseCharacterAnims");
    flag("UseQuestCompletionAnim");
    number("CycleBoostTime", Range::Positive(), 1800.0);
    number("CycleBoostStrength", Range::Positive(), GameConfig::DefaultCycleBoostStrength);
    number("ManualTapMultiplier", Range::Positive(), 1.0);
    flag("UseDailyRewardAd");
    flag("HidePremiumTier1");
    flag("UseNewPrestige");
    flag("ShowPrestigeFirstUnlocked");
    flag("ShowVideoCharacterBox");
    flag("GlobalSpeedBoost");
    text("GlobalSpeedBoostFactors");
    text("GlobalSpeedBoostTimes");
    flag("x3OfflineIncome");
    flag("VideoExperience");
    flag("UseDailyRewardNotification");
    flag("UseQuestFinishedNotification");
    text("ShowBraskPromo");
    // A quest asking for 0 would be claimed at once; keep the table's amount then.
    for (const auto& [key, product] : {std::pair<const char*, const char*>{"WoodQuestOverride", "Wood"},
                                       {"MeatQuestOverride", "Meat"},
                                       {"LeatherQuestOverride", "Leather"}}) {
        const double fallback = questAmount(product);
        const double amount = number(key, Range::Positive(), fallback);
        if (amount > 0) Definitions::UpdateQuestDefinition(product, amount);
    }
}

void QelGame::InitializeGame(QelGameSave& save) {
    auto next = std::make_unique<Managers>();
    next->Bonus = std::make_unique<QelBonusManager>(this, &save);
    next->Zones = std::make_unique<qel::ZoneManager>(save, *next->Bonus);
    next->Transports = std::make_unique<qel::TransportManager>(save, *next->Bonus);
    next->Zones->SetTransportManager(next->Transports.get());
    next->Transports->SetZoneManager(next->Zones.get());
    // Links the whole save (zones, routes, characters and their workplaces).
    RelinkReport report = next->Transports->InitializeTransportRoutes();
    next->Zones->Initialize();
    next->Unlocks = std::make_unique<qel::UnlockManager>(save, *next->Zones);
    next->Prestige = std::make_unique<qel::PrestigeManager>(save);
    next->Events = std::make_unique<pryl::EventManager>(save);
    next->Characters = std::make_unique<qel::CharacterManager>(save);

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
    const auto* worldSlot = saveData->Worlds.Find(MainWorld);
    const auto* steps = Definitions::UNLOCKSTEPS.Find(MainWorld);
    if (!worldSlot || !*worldSlot || !steps) return;
    World& world = **worldSlot;
    const auto claimed = std::min<std::size_t>(static_cast<std::size_t>(std::max(world.UnlockStep, 0)), steps->size());
    for (std::size_t i = 0; i < claimed; ++i) {
        const UnlockStepDefinition& step = (*steps)[i];
        if (step.MoneyReward > 0) continue;
        bool applied = false;
        for (const auto& [zoneId, zone] : world.Zones) {
            if (!zone) continue;
            if (const auto* building = zone->Buildings.Find(step.BuildingUnlocked); building && *building &&
                                                                                     (*building)->Unlocked)
                applied = true;
            if (zone->TradePostName == step.BuildingUnlocked && zone->TradePostUnlocked) applied = true;
            if (applied) break;
        }
        if (applied) continue;
        engine::Log::Warning("Claimed quest " + std::to_string(i) + " had not unlocked " + step.BuildingUnlocked +
                             "; unlocked now");
        managers->Unlocks->UnlockStep(MainWorld, step);
    }
}

void QelGame::addZonesToWorld(World& world, const std::string& worldId, const std::string& first_building) {
    const WorldDefinition* worldDefinition = Definitions::WORLDS.Find(worldId);
    const auto* continents = Definitions::CONTINENTS.Find(worldId);
    const auto* regions = Definitions::REGIONS.Find(worldId);
    const auto* zones = Definitions::ZONES.Find(worldId);
    if (!worldDefinition || !continents || !regions || !zones) {
        engine::Log::Error("No design for world " + worldId);
        return;
    }
    for (const auto& continentId : worldDefinition->Continents) {
        const ContinentDefinition* continent = continents->Find(continentId);
        if (!continent) continue;
        for (const auto& regionId : continent->Regions) {
            const RegionDefinition* region = regions->Find(regionId);
            if (!region) continue;
            for (const auto& zoneId : region->Zones) {
                if (world.Zones.Contains(zoneId)) continue;
                const ZoneDefinition* zoneDefinition = zones->Find(zoneId);
                if (!zoneDefinition) continue;
                auto zone = std::make_shared<Zone>();
                zone->ZoneId = zoneId;
                world.Zones.Set(zoneId, zone);
                if (!zoneDefinition->Tradepost.empty()) {
                    zone->TradePostName = zoneDefinition->Tradepost;
                    zone->TradepostLevel = 1;
                }
                for (const auto& buildingId : zoneDefinition->Buildings) {
                    auto building = std::make_shared<Building>();
                    building->BuildingId = buildingId;
                    if (buildingId == first_building) {
                        zone->Unlocked = true;
                        building->Unlocked = true;
                    }
                    if (const BuildingDefinition* buildingDefinition = Definitions::BUILDINGS.Find(buildingId)) {
                        for (const auto& factoryId : buildingDefinition->Factories) {
                            if (const FactoryDefinition* factory = Definitions::FACTORIES.Find(factoryId)) {
                                for (const auto& [product, amount] : factory->Output) {
                                    zone->ProductStorage.Set(product, 0);
                                    zone->ProductPriority.Set(product, Definitions::DEFAULT_PRIORITY);
                                }
                            }
                            building->FactoryLevels.Set(factoryId, 0);
                            building->FactoryProgress.Set(factoryId, -1);
                        }
                    }
                    zone->Buildings.Set(buildingId, building);
                }
            }
        }
        addCharactersToSave();
        // Always the service's current value: a tester's switch, never pinned.
        if (pryl::Constants::Instance().GetRemoteBool("SkipTutorial", true, false))
            saveData->TutorialEnumStep = TutorialEnum::FTUE_FINISHED;
    }
}

void QelGame::addTransportsToWorld(World& world, const std::string& worldId) {
    const auto* routes = Definitions::TRANSPORTROUTES.Find(worldId);
    if (!routes) return;
    for (const auto& [routeId, def] : *routes) {
        if (world.TransportRoutes.Contains(routeId)) continue;
        auto route = std::make_shared<TransportRoute>();
        route->RouteId = routeId;
        route->Progress = 0;
        route->Capacity = 0;
        for (const auto& vessel : def.Vessels) route->VesselLevels.Set(vessel, 0);
        world.TransportRoutes.Set(routeId, route);
    }
}

// ---- event worlds ---------------------------------------------------------------------

void QelGame::addEventWorld(const std::string& eventName) {
    if (!saveData) return;
    const EventDefinition* event = Definitions::EVENT_VALUES.Find(eventName);
    if (!event) {
        engine::Log::Error("Running event without design: " + eventName);
        return;
    }
    const std::string& worldId = event->WorldId;
    const WorldDefinition* worldDefinition = Definitions::WORLDS.Find(worldId);
    if (!worldDefinition) {
        engine::Log::Error("Event " + eventName + " names no world of the design: " + worldId);
        return;
    }
    if (saveData->Worlds.Contains(worldId)) {
        // The player's progress in it is kept; a fresh world would erase it.
        engine::Log::Warning("Event world " + worldId + " is already in the save; kept as it is");
        return;
    }
    auto world = std::make_shared<World>();
    world->EventId = eventName;
    addZonesToWorld(*world, worldId, event->FirstBuilding);
    addTransportsToWorld(*world, worldId);
    saveData->Worlds.Set(worldId, world);
    saveData->Currencies.Set(worldDefinition->Currency, 0);
    if (auto* transports = TransportManager()) {
        RelinkReport report = transports->AddWorldRoutes(worldId);
        for (const auto& problem : report.Problems) engine::Log::Error("Event world " + worldId + ": " + problem);
    }
    engine::Log::Info("Event world added: " + worldId + " (" + eventName + ")");
}

void QelGame::cleanEvent() {
    if (!saveData || saveData->Worlds.size() < 2) return;
    std::vector<std::string> eventWorlds;
    for (const auto& [worldId, world] : saveData->Worlds) {
        const WorldDefinition* def = Definitions::WORLDS.Find(worldId);
        if (def && def->IsEventWorld) eventWorlds.push_back(worldId);
    }
    for (const auto& worldId : eventWorlds) {
        saveData->Worlds.Remove(worldId);
        if (auto* transports = TransportManager()) transports->RemoveWorldRoutes(worldId);
        engine::Log::Info("Event world removed: " + worldId);
    }
}

void QelGame::CheckForRewardUnlock(const EventDefinition& def, const std::string& factoryId) {
    const std::string* transactionId = def.Rewards.Find(factoryId);
    auto* data = dataManager();
    if (!saveData || !transactionId || !data || !data->ContainsTransactionDefinition(*transactionId)) return;
    auto definition = data->GetTransactionDefinition(*transactionId);
    std::optional<std::string> item;
    if (definition->Result) item = definition->Result->Type;
    else if (definition->Results && !definition->Results->empty() && definition->Results->front())
        item = definition->Results->front()->Type;
    if (!item || !data->ContainsTransactionDefinition(*item)) return;
    if (data->GetItemAmount(*item) != 0) return;
    if (!data->ExecuteTransaction(*transactionId, true, true, 1)) return;
    // The tier is recorded where it is earned, so it is collected at the
    // event's end even if the player never looked at the event's rewards.
    auto& earned = saveData->EventRewards;
    if (std::find(earned.begin(), earned.end(), *item) == earned.end()) earned.push_back(*item);
}

void QelGame::ShowAchievementUnlockedPopup(const AchievementPtr& achievement) { OnNewAchievement.Emit(achievement); }

}  // namespace qel
