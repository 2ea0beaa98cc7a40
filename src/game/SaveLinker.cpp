/*
 * Mends a loaded save in place, wipes its runtime pointers and rebuilds them from the saved ids
 * and the design tables. Relink drives the steps in a fixed order: the repair comes first because
 * the later loops dereference map entries without a null check, and the wipe comes before linking
 * because a set AssignedCharacter means that a workplace is taken. Routes and zones are linked
 * world by world, then characters are matched to workplaces across the worlds. Ids missing from
 * the design tables are gathered in one report, while damaged values are only logged and replaced.
 */
#include "game/SaveLinker.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "game/Definitions.h"
#include "game/QelGameSave.h"

namespace qel {

namespace {

template <class V>
void DropNullEntries(engine::OrderedMap<std::string, std::shared_ptr<V>>& map, const std::string& where) {
    // The keys are gathered first and removed in a second loop, so that the map does not change
    // while it is being walked.
    std::vector<std::string> empty;
    for (const auto& [key, value] : map)
        if (!value) empty.push_back(key);
    for (const auto& key : empty) {
        engine::Log::Warning("Save: dropped the empty entry " + Quote(key) + " of " + where);
        map.Remove(key);
    }
}

std::string NumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return engine::num::FormatInvariant(value);
}

// Money that is no number or below 0 (a damaged or edited save) becomes 0:
// it would show as "NaN" and be written as 0 anyway.
void RepairMoney(engine::OrderedMap<std::string, double>& money, const std::string& where) {
    for (auto& [currency, amount] : money) {
        // The finite test also catches infinity, which would pass the test for 0 or more; an
        // amount of exactly 0 is left alone without a warning.
        if (std::isfinite(amount) && amount >= 0) continue;
        engine::Log::Warning("Save: " + where + " " + Quote(currency) + " is " + NumberText(amount) + "; using 0");
        amount = 0;
    }
}

// A level below 0 stops production: it becomes 0 (locked).
template <class Key>
void RepairLevel(std::int32_t& level, const Key& key, const std::string& where) {
    if (level >= 0) return;
    engine::Log::Warning("Save: " + where + " " + Quote(key) + " has level " + std::to_string(level) + "; using 0");
    level = 0;
}

// Works from the outside in: the null entries of a map are dropped before its values are touched,
// since the loops below use world, zone, building, route and character pointers unchecked. It must
// therefore run before ClearLinks, which relies on the same thing.
void RepairSave(QelGameSave& save) {
    DropNullEntries(save.Worlds, "Worlds");
    DropNullEntries(save.Characters, "Characters");
    RepairMoney(save.Currencies, "currency");
    RepairMoney(save.CurrenciesMax, "highest currency");
    for (auto& [worldId, world] : save.Worlds) {
        DropNullEntries(world->Zones, "the zones of world " + Quote(worldId));
        DropNullEntries(world->TransportRoutes, "the routes of world " + Quote(worldId));
        // The quest step is a counter, not a level, but follows the same rule: -1 becomes 0, the
        // first step.
        RepairLevel(world->UnlockStep, worldId, "the quest step of world");
        for (auto& [zoneId, zone] : world->Zones) {
            DropNullEntries(zone->Buildings, "zone " + Quote(zoneId));
            RepairLevel(zone->TradepostLevel, zoneId, "the trading post of zone");
            for (auto& [buildingId, building] : zone->Buildings)
                for (auto& [factoryId, level] : building->FactoryLevels) RepairLevel(level, factoryId, "factory");
        }
        for (auto& [routeId, route] : world->TransportRoutes)
            for (auto& [vesselId, level] : route->VesselLevels)
                RepairLevel(level, vesselId, "vessel of route " + Quote(routeId) + ",");
    }

    // Compared as a plain number, because the loaded value may name no member. A number below the
    // range restarts the tutorial and one above it counts as finished: -3 gives FTUE_INTRODUCTION,
    // and one more than FTUE_FINISHED gives FTUE_FINISHED.
    int step = static_cast<int>(save.TutorialEnumStep);
    if (step < 0 || step > static_cast<int>(TutorialEnum::FTUE_FINISHED)) {
        auto repaired = step < 0 ? TutorialEnum::FTUE_INTRODUCTION : TutorialEnum::FTUE_FINISHED;
        engine::Log::Warning("Save: tutorial step " + std::to_string(step) + " is no step; using " +
                             engine::EnumName(repaired));
        save.TutorialEnumStep = repaired;
    }
    for (auto& [characterId, character] : save.Characters) {
        if (!IsValidCharacterLevel(character->Level)) {
            engine::Log::Warning("Save: character " + Quote(characterId) + " has no valid level; using LOCKED");
            character->Level = CharacterLevel::LOCKED;
        }
        // Checked apart from Level, so one bad value does not reset the other.
        if (!IsValidCharacterLevel(character->NextLevel)) {
            engine::Log::Warning("Save: character " + Quote(characterId) + " has no valid next level; using LEVEL_0");
            character->NextLevel = CharacterLevel::LEVEL_0;
        }
    }
}

// Clears both ends of each assignment, on the character and on the workplace. The saved id fields
// on the characters are not touched, as Relink needs them to find the workplaces again.
void ClearLinks(QelGameSave& save) {
    for (auto& [worldId, world] : save.Worlds) {
        for (auto& [zoneId, zone] : world->Zones) {
            zone->Initialize(nullptr, nullptr, {});
            for (auto& [buildingId, building] : zone->Buildings) building->AssignedCharacter = nullptr;
        }
        for (auto& [routeId, route] : world->TransportRoutes) {
            route->Initialize(nullptr, nullptr, nullptr);
            route->PrioritizedProducts.Clear();
            route->AssignedCharacter = nullptr;
        }
    }
    for (auto& [characterId, character] : save.Characters) {
        character->AssignedBuilding = nullptr;
        character->AssignedTransportRoute = nullptr;
    }
}

// Gives null when the save has no such zone; the caller passes that on as a missing end of the
// route.
Zone* FindZone(World& world, std::string_view zoneId) {
    auto* zone = world.Zones.Find(zoneId);
    return zone ? zone->get() : nullptr;
}

// Depends on ClearLinks having run: a route without a design is reported and skipped, and so keeps
// the null links set there. A world without a route table has each of its routes reported.
void LinkRoutes(const std::string& worldId, World& world, RelinkReport& report) {
    const auto* designs = Definitions::TRANSPORTROUTES.Find(worldId);
    for (auto& [routeId, route] : world.TransportRoutes) {
        const TransportRouteDefinition* def = designs ? designs->Find(routeId) : nullptr;
        if (!def) {
            report.Problems.push_back("Save: route " + Quote(routeId) + " of world " + Quote(worldId) +
                                      " is not in Definitions/TransportRoutes");
            continue;
        }
        // Only the route's design is required here. An end zone that the save lacks becomes a null
        // pointer and adds no problem to the report.
        route->Initialize(FindZone(world, def->StartZone), FindZone(world, def->EndZone), def);
    }
}

// Walks the design table rather than the saved routes, so the order of the incoming routes follows
// the design and not the save.
void LinkZones(const std::string& worldId, World& world, RelinkReport& report) {
    const auto* zoneDesigns = Definitions::ZONES.Find(worldId);
    const auto* routeDesigns = Definitions::TRANSPORTROUTES.Find(worldId);
    for (auto& [zoneId, zone] : world.Zones) {
        const ZoneDefinition* def = zoneDesigns ? zoneDesigns->Find(zoneId) : nullptr;
        if (!def) {
            report.Problems.push_back("Save: zone " + Quote(zoneId) + " of world " + Quote(worldId) +
                                      " is not in Definitions/Zones");
            continue;
        }
        TransportRoute* outgoing = nullptr;
        // Kept apart from the pointer, because the first matching design decides even if its route
        // is not saved. If the table has A and B both starting here and the save holds only B,
        // outgoing stays null instead of becoming B.
        bool outgoingFound = false;
        std::vector<TransportRoute*> incoming;
        if (routeDesigns) {
            // The first route of the table that starts here, and every route ending here, in table order.
            for (const auto& [routeId, routeDef] : *routeDesigns) {
                auto* route = world.TransportRoutes.Find(routeId);
                if (!outgoingFound && routeDef.StartZone == zoneId) {
                    outgoingFound = true;
                    outgoing = route ? route->get() : nullptr;
                }
                // Not an else branch: each route is tested for both ends, and a route missing from
                // the save is left out rather than added as null.
                if (routeDef.EndZone == zoneId && route) incoming.push_back(route->get());
            }
        }
        zone->Initialize(def, outgoing, std::move(incoming));
    }
}

}  // namespace

RelinkReport SaveLinker::Relink(QelGameSave& save) {
    RelinkReport report;
    RepairSave(save);
    ClearLinks(save);

    for (auto& [worldId, world] : save.Worlds) {
        LinkRoutes(worldId, *world, report);
        LinkZones(worldId, *world, report);
    }

    for (auto& [characterId, character] : save.Characters) {
        // Looked up by the CharacterId inside the record, while the messages name the key it is
        // saved under. A character without a design is reported but still goes on to be linked to
        // its workplace below.
        character->definition = Definitions::CHARACTERS.Find(character->CharacterId);
        if (!character->definition) {
            report.Problems.push_back("Save: character " + Quote(characterId) + " is not in Definitions/Characters");
        } else if (!IsValidBoostType(character->EffectType)) {
            engine::Log::Warning("Save: character " + Quote(characterId) +
                                 " has no valid effect; using the one of its design");
            character->EffectType = character->definition->EffectType;
        }

        // A missing id and an empty one mean the same: with both empty the character has no
        // workplace, and there is nothing to link or warn about.
        const std::string routeId = character->AssignedTransportRouteId.value_or("");
        const std::string buildingId = character->AssignedBuildingId.value_or("");
        if (routeId.empty() && buildingId.empty()) continue;

        Character* taken = nullptr;
        bool linked = false;
        // The search ends at the first world that holds the workplace, whether it is free or
        // taken. Within a world the route id is tried before the building id, so a character that
        // carries both gets the route if that world has it.
        for (auto& [worldId, world] : save.Worlds) {
            if (!routeId.empty()) {
                if (auto* route = world->TransportRoutes.Find(routeId)) {
                    if ((*route)->AssignedCharacter) {
                        // Characters are handled in the order of the save's map, so the earlier
                        // one keeps the place and the later one is only named in the warning.
                        taken = (*route)->AssignedCharacter;
                    } else {
                        character->AssignedTransportRoute = route->get();
                        (*route)->AssignedCharacter = character.get();
                        linked = true;
                    }
                    break;
                }
            }
            if (!buildingId.empty()) {
                Building* found = nullptr;
                for (auto& [zoneId, zone] : world->Zones) {
                    if (auto* building = zone->Buildings.Find(buildingId)) {
                        found = building->get();
                        break;
                    }
                }
                if (found) {
                    if (found->AssignedCharacter) {
                        taken = found->AssignedCharacter;
                    } else {
                        character->AssignedBuilding = found;
                        found->AssignedCharacter = character.get();
                        linked = true;
                    }
                    break;
                }
            }
        }
        // Three outcomes are told apart: the place was found but occupied, it was found and linked
        // (no message), or no world had it. None of them adds to the report, so a lost workplace
        // does not make Ok() false.
        if (taken)
            engine::Log::Warning("Save: character " + Quote(characterId) + " shares its workplace with " +
                                 Quote(taken->CharacterId) + "; left unassigned");
        else if (!linked)
            engine::Log::Warning("Save: the workplace of character " + Quote(characterId) + " is not in the save");
    }

    for (const auto& problem : report.Problems) engine::Log::Error(problem);
    return report;
}

}  // namespace qel
