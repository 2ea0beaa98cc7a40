#pragma once
// The game design: map, buildings, factories, products, routes, quests,
// achievements, characters and events, read from the text assets under
// "Definitions/" into insertion-ordered maps by id, plus the tables derived
// from them.
//
// The tables are static and read-only for the rest of the game (const
// references below). Load() reads every table, checks that each id one table
// names exists where it is named, builds the derived tables, and only then
// replaces the current tables: a failed load leaves the previous tables as
// they were and answers the error. Save objects link to records of these
// tables; after a load, relink the save (SaveLinker).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/OrderedMap.h"
#include "framework/AchievementDefinition.h"
#include "framework/ResourceDefinition.h"
#include "game/BuildingDefinition.h"
#include "game/BuildingPanelOffsetDefinition.h"
#include "game/CharacterDefinition.h"
#include "game/CharacterLevel.h"
#include "game/ContinentDefinition.h"
#include "game/EventDefinition.h"
#include "game/FactoryDefinition.h"
#include "game/ProductDefinition.h"
#include "game/RegionDefinition.h"
#include "game/TransportRouteDefinition.h"
#include "game/TransportVesselDefinition.h"
#include "game/UnlockStepDefinition.h"
#include "game/WorldDefinition.h"
#include "game/ZoneDefinition.h"

namespace qel {

// An id in double quotes, as the load and relink messages name it.
std::string Quote(std::string_view id);

class Definitions {
public:
    template <class V>
    using Map = engine::OrderedMap<std::string, V>;
    using AchievementList = std::vector<std::shared_ptr<pryl::AchievementDefinition>>;

    // Everything one load produces; swapped in whole.
    struct Tables {
        Map<WorldDefinition> Worlds;
        Map<Map<ContinentDefinition>> Continents;
        Map<Map<RegionDefinition>> Regions;
        Map<Map<ZoneDefinition>> Zones;
        Map<BuildingDefinition> Buildings;
        Map<FactoryDefinition> Factories;
        Map<ProductDefinition> Products;
        Map<Map<TransportRouteDefinition>> TransportRoutes;
        Map<TransportVesselDefinition> TransportVessels;
        Map<pryl::ResourceDefinition> Resources;
        Map<BuildingPanelOffsetDefinition> PanelOffsets;
        Map<std::vector<UnlockStepDefinition>> UnlockSteps;
        AchievementList Achievements;
        Map<CharacterDefinition> Characters;
        Map<EventDefinition> EventValues;

        std::vector<std::string> SortedTowns;
        Map<std::string> TransportWorldMap;
        Map<std::string> ZoneWorldMap;
        Map<std::vector<std::string>> BuildingInputMap;
        Map<std::vector<std::string>> BuildingOutputMap;
    };

private:
    static inline Tables tables;

public:
    // ---- tables read from "Definitions/" ----------------------------------------
    static inline const Map<WorldDefinition>& WORLDS = tables.Worlds;                         // Worlds
    static inline const Map<Map<ContinentDefinition>>& CONTINENTS = tables.Continents;        // Continents
    static inline const Map<Map<RegionDefinition>>& REGIONS = tables.Regions;                 // Regions
    static inline const Map<Map<ZoneDefinition>>& ZONES = tables.Zones;                       // Zones
    static inline const Map<BuildingDefinition>& BUILDINGS = tables.Buildings;                // Buildings
    static inline const Map<FactoryDefinition>& FACTORIES = tables.Factories;                 // Factories
    static inline const Map<ProductDefinition>& PRODUCTS = tables.Products;                   // Products
    static inline const Map<Map<TransportRouteDefinition>>& TRANSPORTROUTES = tables.TransportRoutes;
    static inline const Map<TransportVesselDefinition>& TRANSPORTVESSELS = tables.TransportVessels;
    static inline const Map<pryl::ResourceDefinition>& RESOURCES = tables.Resources;           // Resources
    static inline const Map<BuildingPanelOffsetDefinition>& PANELOFFSETS = tables.PanelOffsets;  // BuildingPanelOffset
    // World id -> quest list; replaced by RefreshQuests.
    static inline const Map<std::vector<UnlockStepDefinition>>& UNLOCKSTEPS = tables.UnlockSteps;
    // The records are shared with the achievement handlers, which keep their stages in them.
    static inline const AchievementList& ACHIEVEMENTS = tables.Achievements;
    static inline const Map<CharacterDefinition>& CHARACTERS = tables.Characters;
    static inline const Map<EventDefinition>& EVENT_VALUES = tables.EventValues;  // Events

    // ---- derived tables -------------------------------------------------------
    // "World0" zones with a trading post, by town number (the digits of the
    // third part of the zone id), stable.
    static inline const std::vector<std::string>& SORTEDTOWNS = tables.SortedTowns;
    // Route id -> world id.
    static inline const Map<std::string>& TRANSPORT_WORLD_MAP = tables.TransportWorldMap;
    // Zone id -> world id, for zones reachable through continents and regions.
    static inline const Map<std::string>& ZONE_WORLD_MAP = tables.ZoneWorldMap;
    // Building id -> input / output products of its factories (trading posts
    // and buildings without factories have no entry).
    static inline const Map<std::vector<std::string>>& BUILDING_INPUT_MAP = tables.BuildingInputMap;
    static inline const Map<std::vector<std::string>>& BUILDING_OUTPUT_MAP = tables.BuildingOutputMap;

    // Experience threshold of each level, ascending.
    static inline const std::vector<std::pair<int, CharacterLevel>> ExperienceToCharacterRarityMapping = {
        {-100, CharacterLevel::LOCKED}, {0, CharacterLevel::LEVEL_0}, {300, CharacterLevel::LEVEL_1},
        {1500, CharacterLevel::LEVEL_2}, {6300, CharacterLevel::LEVEL_3}};
    static inline const engine::OrderedMap<CharacterLevel, int> CharacterLevelToExperienceMapping = {
        {CharacterLevel::LOCKED, -100}, {CharacterLevel::LEVEL_0, 0}, {CharacterLevel::LEVEL_1, 300},
        {CharacterLevel::LEVEL_2, 1500}, {CharacterLevel::LEVEL_3, 6300}};
    // Medal frame by achievement stage (index = stage).
    static inline const std::vector<std::string> AchievementFrames = {
        "UI-Medal_Rank1", "UI-Medal_Rank1", "UI-Medal_Rank2", "UI-Medal_Rank3", "UI-Medal_Rank4"};

    // ---- named constants ------------------------------------------------------
    static constexpr double FACTORY_EXP = 1.07;
    static constexpr double TRANSPORT_EXP = 1.05;
    static constexpr double TRADEPOST_EXP = 1.42;
    static constexpr double TRADEPOST_MULT = 0.2;
    static constexpr double MANUAL_FACTORY_PRESS = 0.5;
    static constexpr double FACTORY_CYCLE_TIME = 4.0;
    static constexpr int DEFAULT_PRIORITY = 0;
    static constexpr double CHARACTER_BOOST_PER_LEVEL = 0.5;
    static constexpr double CHARACTER_ABILITY_COOLDOWN = 3600.0;
    static constexpr double CHARACTER_ABILITY_TIME = 600.0;
    static constexpr double MIN_OFFLINE_TIME = 150.0;
    static constexpr std::string_view POSITIVE_COLOR = "#9CC733";
    static constexpr std::string_view NEGATIVE_COLOR = "#FA2227";

    static constexpr std::string_view Folder = "Definitions/";
    static constexpr std::string_view MainWorld = "World0";

    // Loads the tables (Load) and becomes Instance(). A failed load is logged
    // and kept in Error(); the game must not start on it.
    Definitions();
    ~Definitions();
    Definitions(const Definitions&) = delete;
    Definitions& operator=(const Definitions&) = delete;

    // The instance constructed last, or null.
    static Definitions* Instance();
    bool Loaded() const { return !error.has_value(); }
    const std::optional<std::string>& Error() const { return error; }

    // Reads tables 1 to 15 and builds the derived tables. Answers nullopt, or
    // the error naming the asset, the record and the missing id; on error the
    // current tables stay as they were.
    static std::optional<std::string> Load();
    // Empties every table (tests, and before a reload that must not see old data).
    static void Clear();
    // Whether a load has succeeded since the last Clear.
    static bool IsLoaded();

    // UNLOCKSTEPS = the quest table "Definitions/" + unlockStepTextFile, checked
    // like the others. On error the current quests stay.
    static std::optional<std::string> RefreshQuests(std::string_view unlockStepTextFile);
    // Multiplies every product's sell price. A multiplier that is negative or
    // not finite is refused with a warning (it would poison every sale).
    static void RefreshProductPrices(double Multiplier);
    // The first "World0" quest asking for productId gets the amount; nothing
    // when no quest matches.
    static void UpdateQuestDefinition(std::string_view productId, double amount);
    // The achievements whose Type equals the bonus type's value, in table order.
    static AchievementList GetAchievementDefinitionsByType(std::string_view type);
    // The level of the highest threshold at most experience; LOCKED below -100.
    static CharacterLevel GetCharacterLevelForExperience(int experience);

private:
    static inline Definitions* instance = nullptr;
    static inline bool loaded = false;
    std::optional<std::string> error;
};

}  // namespace qel
