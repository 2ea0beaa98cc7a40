#include "TutorialGuide.h"

#include <functional>
#include <optional>
#include <sstream>

#include "ContextWalk.h"
#include "engine/Localization.h"
#include "engine/binding/Context.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/Zone.h"
#include "game/screens/BreadCrumbContext.h"
#include "game/screens/BuildingCharacterContext.h"
#include "game/screens/BuildingContext.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/FactoryContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/QuestContext.h"
#include "game/screens/RegionContext.h"
#include "game/screens/StorageProductContext.h"
#include "game/screens/TransportVesselContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/ZoneContext.h"
#include "widgets/InventoryItemContext.h"

namespace qel::host {

namespace {

using namespace qel::display;
using E = TutorialEnum;
using engine::binding::Context;

const std::string Forest = "World0_Region0_Zone0";
const std::string ForestRegion = "World0_Region0";
const std::string Lumberjack = "World0_Region0_Lumberjack";
const std::string Hunter = "World0_Region0_Hunter";

// The path below `base` of the first context (depth first, in member order)
// that `match` accepts; nullopt when none.
std::optional<std::string> findPath(const Context* base, const std::string& basePath,
                                    const std::function<bool(const Context&)>& match) {
    std::optional<std::string> found;
    WalkContexts(base, basePath, [&](const Context& at, const std::string& path) {
        if (found) return false;
        if (match(at)) found = path;
        return !found;
    });
    return found;
}

template <class T>
std::optional<std::string> findPath(const Context* base, const std::string& basePath,
                                    const std::function<bool(const T&)>& match) {
    return findPath(base, basePath, [&](const Context& c) {
        const auto* typed = dynamic_cast<const T*>(&c);
        return typed && match(*typed);
    });
}

class Guide {
public:
    explicit Guide(const QelGameContext& root) : root(root), world(root.ActiveWorld.Get().get()) {}

    // What to do now at `step`: one line, a tap first where there is one.
    std::string Next(E step) const;

private:
    pryl::PopupManager* popups() const { return root.PopupManager(); }
    bool open(const std::string& popup) const { return popups() && popups()->IsAnyPopup(popup); }
    std::shared_ptr<Context> popupModel(const std::string& popup) const {
        return open(popup) ? popups()->PopupContext(popup) : nullptr;
    }
    static std::string tap(const std::string& path, const std::string& why = "") {
        return "tap " + path + (why.empty() ? "" : " (" + why + ")");
    }

    // The tap that brings the map one layer nearer the zone; empty when it is open.
    std::string towardsZone(const std::string& zoneId) const;
    // The tap that opens the building of the zone (going there first).
    std::string openBuilding(const std::string& zoneId, const std::string& buildingId) const;
    std::string quest() const;
    std::string openTransport() const;

    const QelGameContext& root;
    const WorldContext* world;
};

std::string Guide::towardsZone(const std::string& zoneId) const {
    if (!world) return "wait for the world map";
    if (const auto& zone = world->ActiveZone.Get(); zone && zone->ZoneId.Get() == zoneId) return "";
    // The region and continent that hold the zone.
    for (std::size_t c = 0; c < world->Continents.size(); ++c) {
        const auto& continent = world->Continents[c];
        for (const auto& region : continent->Regions) {
            for (std::size_t z = 0; z < region->Zones.size(); ++z) {
                if (region->Zones[z]->ZoneId.Get() != zoneId) continue;
                if (world->ActiveRegion.Get() == region)
                    return tap("ActiveWorld.ActiveRegion.Zones." + std::to_string(z) + ".OnOpenBreadCrumb",
                               "then wait 0.5");
                if (const auto& bar = root.BreadCrumb.Get())
                    for (std::size_t i = 0; i < bar->BreadCrumbs.size(); ++i)
                        if (bar->BreadCrumbs[i].get() == region.get())
                            return tap("BreadCrumb.BreadCrumbs." + std::to_string(i) + ".OnOpenBreadCrumb",
                                       "then wait 0.5");
                if (!world->ActiveZone.Get() && !world->ActiveRegion.Get() && !world->ActiveContinent.Get())
                    return tap("ActiveWorld.Continents." + std::to_string(c) + ".OnOpenBreadCrumb", "then wait 0.5");
                return tap("BreadCrumb.BreadCrumbs.0.OnOpenBreadCrumb", "the world map; then wait 0.5");
            }
        }
    }
    return "open zone " + zoneId;
}

std::string Guide::openBuilding(const std::string& zoneId, const std::string& buildingId) const {
    if (std::string way = towardsZone(zoneId); !way.empty()) return way;
    const auto& zone = world->ActiveZone.Get();
    for (std::size_t b = 0; b < zone->Buildings.size(); ++b)
        if (zone->Buildings[b]->BuildingId.Get() == buildingId)
            return tap("ActiveWorld.ActiveZone.Buildings." + std::to_string(b) + ".OnOpenBuilding");
    return "open building " + buildingId;
}

std::string Guide::quest() const {
    if (const auto model = std::dynamic_pointer_cast<QuestContext>(popupModel(QuestContext::QuestPopupName));
        model && model->CanClaim.Get())
        return tap(std::string(QuestContext::QuestPopupName) + ".OnClaim");
    const auto& quest = world ? world->Quest.Get() : nullptr;
    if (!quest) return "wait for the quest";
    if (quest->CanClaim.Get()) return tap("ActiveWorld.Quest.OnClaim");
    std::ostringstream text;
    text << "make " << pryl::LocaHelper::TranslateOrKey(quest->ProductString.Get()) << " for the quest ("
         << static_cast<int>(quest->Progress.Get()) << "% of " << quest->ProductRequirementAmount.Get()
         << "), then " << tap("ActiveWorld.Quest.OnClaim");
    return text.str();
}

std::string Guide::openTransport() const {
    if (std::string way = towardsZone(Forest); !way.empty()) return way;
    return tap("ActiveWorld.ActiveZone.Transport.OpenTransportPopup");
}

std::string Guide::Next(E step) const {
    const std::string ok = tap("Tutorial.NextTutorialStep", "OK");
    const std::string transport = "TransportPopup";
    switch (step) {
        case E::FTUE_INTRODUCTION:
        case E::FTUE_QUEST_EXPLAINATION:
        case E::FTUE_TOWN_EXPLAINATION:
        case E::FTUE_TRANSPORT_EXPLAINATION:
        case E::FTUE_TRADEPOST_EXPLAINATION:
        case E::FTUE_FOREST_GUILD_CHEST:
        case E::FTUE_ABILITY_EXPLAINATION:
        case E::FTUE_OUTRO:
            return ok;
        case E::FTUE_WORLD_MAP:
        case E::FTUE_REGION_CLICK:
        case E::FTUE_BACK_TO_FOREST_GUILD_CHEST: {
            if (step == E::FTUE_BACK_TO_FOREST_GUILD_CHEST && open("TradepostPopup"))
                return tap("ActiveWorld.ActiveZone.ClosePopups");
            std::string way = towardsZone(Forest);
            return way.empty() ? "the forest is open" : way;
        }
        case E::FTUE_TAP_MANUAL_FACTORY: {
            if (std::string way = towardsZone(Forest); !way.empty()) return way;
            const auto& zone = world->ActiveZone.Get();
            for (std::size_t b = 0; b < zone->Buildings.size(); ++b)
                if (zone->Buildings[b]->HasManualFactory.Get())
                    return tap("ActiveWorld.ActiveZone.Buildings." + std::to_string(b) + ".ManualFactory.StartManual",
                               "again and again, until a factory is affordable");
            return "tap a manual factory";
        }
        case E::FTUE_OPEN_BUILDING:
            return openBuilding(Forest, Lumberjack);
        case E::FTUE_FACTORY_UPGRADE: {
            const auto building = std::dynamic_pointer_cast<BuildingContext>(popupModel("BuildingPopup"));
            if (!building) return openBuilding(Forest, Lumberjack);
            for (std::size_t f = 0; f < building->Factories.size(); ++f)
                if (building->Factories[f]->CanUpgrade.Get())
                    return tap("BuildingPopup.Factories." + std::to_string(f) + ".Upgrade");
            return "earn the money for a factory of this building";
        }
        case E::FTUE_CLOSE_BUILDING:
            return open("BuildingPopup") ? tap("BuildingPopup.OnClose") : openBuilding(Forest, Lumberjack);
        case E::FTUE_HUNTER_UNLOCK:
        case E::FTUE_TOWN_UNLOCK:
            return quest();
        case E::FTUE_OPEN_TRANSPORT:
            return openTransport();
        case E::FTUE_UPGRADE_TRANSPORT: {
            if (!open(transport)) return openTransport();
            const auto vessel = findPath<TransportVesselContext>(
                popupModel(transport).get(), transport,
                [](const TransportVesselContext& v) { return v.CanUpgrade.Get(); });
            return vessel ? tap(*vessel + ".Upgrade") : "earn the money for a vessel";
        }
        case E::FTUE_CLOSE_TRANSPORT:
            return open(transport) ? tap(transport + ".OnClose") : openTransport();
        case E::FTUE_OPEN_STORAGE:
            return open(transport) ? tap(transport + ".DisplayPriorityView") : openTransport();
        case E::FTUE_STORAGE_EXPLAINATION: {
            if (!open(transport)) return openTransport();
            const auto meat = findPath<StorageProductContext>(
                popupModel(transport).get(), transport,
                [](const StorageProductContext& p) { return p.ProductId == "Meat"; });
            return meat ? tap(*meat + ".ChangePriority") : tap(transport + ".DisplayPriorityView");
        }
        case E::FTUE_OPEN_TRADEPOST:
        case E::FTUE_UPGRADE_TRADEPOST: {
            if (open(transport)) return tap(transport + ".OnClose");
            const auto& save = root.Model() ? root.Model()->SaveData() : nullptr;
            const auto* zones = save ? &save->Worlds.At("World0")->Zones : nullptr;
            std::string town;
            if (zones)
                for (const auto& [id, zone] : *zones)
                    if (zone && zone->TradePostUnlocked) town = id;
            if (town.empty()) return "unlock a town";
            if (std::string way = towardsZone(town); !way.empty()) return way;
            return step == E::FTUE_OPEN_TRADEPOST ? tap("ActiveWorld.ActiveZone.OpenTadepostPopup")
                                                  : tap("ActiveWorld.ActiveZone.UpgradeTradepost");
        }
        case E::FTUE_OPEN_GUILD_CHEST:
            return tap("ActiveWorld.OpenInventory");
        case E::FTUE_OPEN_GUILD_CHEST2: {
            if (!open(ShopInventoryHolderContext::PopupName)) return tap("ActiveWorld.OpenInventory");
            const auto pack = findPath<pryl::InventoryItemContext>(
                root.ShopHolder.Get().get(), ShopInventoryHolderContext::PopupName,
                [](const pryl::InventoryItemContext& row) { return row.TransactionId == TutorialContext::TutorialPack; });
            return pack ? tap(*pack + ".OnUse") : "use the guild chest in the inventory";
        }
        case E::FTUE_WAIT_FOR_GUILD_MEMBERS:
            for (const char* result : {"CharacterBundle", "CharacterBoxSingle"})
                if (open(result)) return tap(std::string(result) + ".Close");
            return "wait for the guild chest to open";
        case E::FTUE_ASSIGN_CHARACTER:
            return openBuilding(Forest, Hunter);
        case E::FTUE_ASSIGN_CHARACTER2:
        case E::FTUE_USE_ABILITY: {
            const auto building = std::dynamic_pointer_cast<BuildingContext>(popupModel("BuildingPopup"));
            if (!building) return openBuilding(Forest, Hunter);
            const bool assign = step == E::FTUE_ASSIGN_CHARACTER2;
            const auto row = findPath<BuildingCharacterContext>(
                building.get(), "BuildingPopup", [assign](const BuildingCharacterContext& c) {
                    return assign ? c.TutorialAssignHighlighted.Get() : c.TutorialEffectHighlighted.Get();
                });
            if (row) return tap(*row + (assign ? ".Assign" : ".ActivateBoost"));
            return assign ? tap("BuildingPopup.OpenCharacterSelectionTab") : "use the guild member's ability";
        }
        case E::FTUE_FINISHED:
            break;
    }
    return "";
}

}  // namespace

std::string TutorialGuide::NextTap(const QelGameContext& root) {
    const auto& tutorial = root.Tutorial.Get();
    if (!tutorial || !root.IsInTutorial()) return "";
    return Guide(root).Next(tutorial->TutorialStep);
}

std::string TutorialGuide::Render(const QelGameContext& root) {
    const auto& tutorial = root.Tutorial.Get();
    if (!tutorial || !root.IsInTutorial()) return "";
    const int step = static_cast<int>(tutorial->TutorialStep);
    const std::string& key = TutorialContext::TextKey(step);
    const std::string* task = TutorialContext::ProgressText(step);
    std::ostringstream out;
    out << "Tutorial step " << step << " of " << TutorialContext::FinishedStep << ": ";
    if (!key.empty()) out << pryl::LocaHelper::TranslateOrKey(key);
    else if (task) out << pryl::LocaHelper::TranslateOrKey(*task);
    else out << "(no hint at this step)";
    if (!key.empty() && !tutorial->TutorialDisplayed.Get()) out << "  (hint not shown here)";
    out << "\n";
    if (const std::string next = Guide(root).Next(tutorial->TutorialStep); !next.empty())
        out << "  next: " << next << "\n";
    return out.str();
}

}  // namespace qel::host
