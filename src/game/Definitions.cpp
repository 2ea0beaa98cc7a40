/*
 * Loads the design tables and answers lookups on them. Load reads the tables into a local set,
 * lets Checker collect the broken references and bad values, derives the lookup maps, and only
 * then replaces the shared tables, so a failed load leaves the earlier ones in place. BuildDerived
 * relies on the checks having passed. RefreshQuests, RefreshProductPrices and
 * UpdateQuestDefinition change the loaded tables in place and do not rebuild the derived maps.
 * Because the tables are shared, such a change is seen by whoever reads them until the next Load
 * or Clear.
 */
#include "game/Definitions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"

namespace qel {

// Adds the quotes without escaping any inside the id; the result goes into messages and is not
// parsed again.
std::string Quote(std::string_view id) {
    std::string text;
    text.reserve(id.size() + 2);
    text.push_back('"');
    text.append(id);
    text.push_back('"');
    return text;
}

namespace {

using Tables = Definitions::Tables;
template <class V>
using Map = Definitions::Map<V>;

// Limits only the text JoinProblems builds; Checker still collects the full list, so the count of
// the remaining problems is exact.
constexpr size_t MaxReportedProblems = 25;

std::string AssetName(std::string_view table) { return std::string(Definitions::Folder) + std::string(table); }

// Reads one table; answers the error that stops the load, or nullopt.
template <class T>
std::optional<std::string> ReadTable(std::string_view table, T& out) {
    // The full asset name starts each error text, so the message tells which file to open.
    std::string asset = AssetName(table);
    auto text = engine::Assets::LoadText(asset);
    if (!text) return asset + ": the table is missing";
    std::string reason;
    auto json = engine::json::Parse(*text, &reason);
    if (!json) return asset + ": malformed JSON: " + reason;
    try {
        // Filled aside and moved over at the end: if FromJson throws halfway, out keeps its former
        // content instead of a half-read table.
        T result{};
        engine::json::FromJson(*json, result);
        out = std::move(result);
    } catch (const engine::JsonError& e) {
        return asset + ": " + e.what();
    }
    return std::nullopt;
}

// The digits of the third "_" part of a zone id ("World0_Region0_Town12" -> 12).
std::optional<long long> TownNumber(std::string_view zoneId) {
    size_t start = 0;
    // Skips two parts. In "World0_Region0_Town12" the cuts are at 6 and 14, which leaves start at
    // 15, the "T" of "Town12". An id with fewer than two underscores has no third part and gives
    // nullopt.
    for (int part = 0; part < 2; ++part) {
        size_t cut = zoneId.find('_', start);
        if (cut == std::string_view::npos) return std::nullopt;
        start = cut + 1;
    }
    // A fourth part is cut off, so "World0_Region0_Town12_B3" still gives 12 and not 123. Without
    // a further underscore the third part runs to the end of the id.
    size_t end = zoneId.find('_', start);
    std::string_view third = zoneId.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string digits;
    for (char c : third)
        if (c >= '0' && c <= '9') digits.push_back(c);
    if (digits.empty()) return std::nullopt;
    long long n = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // A number too large for long long sets ec and gives nullopt, the same answer as for a part
    // without digits.
    if (ec != std::errc() || p != digits.data() + digits.size()) return std::nullopt;
    return n;
}

// Collects every content problem of a set of tables, so one run of the game
// shows the author all of them.
class Checker {
public:
    // Keeps a reference only, so the tables must outlive the checker and should not change while
    // it runs.
    explicit Checker(const Tables& t) : t(t) {}

    // Empty after a check means the tables passed. Problems stand in the order they were found.
    std::vector<std::string> Problems;

    void CheckAll() {
        checkWorlds();
        checkContinents();
        checkRegions();
        checkZones();
        checkBuildings();
        checkFactories();
        checkTransportRoutes();
        checkPanelOffsets();
        CheckUnlockSteps(t.UnlockSteps, AssetName("UnlockSteps"));
        checkAchievements();
        checkCharacters();
        checkEvents();
    }

    // Takes the steps as an argument instead of reading t.UnlockSteps, so that RefreshQuests can
    // check a newly read quest table against the worlds, products and buildings already loaded.
    // The asset name serves the messages only.
    void CheckUnlockSteps(const Map<std::vector<UnlockStepDefinition>>& steps, const std::string& asset) {
        for (const auto& [worldId, list] : steps) {
            if (!t.Worlds.Contains(worldId)) {
                unknownWorld(asset, worldId);
                continue;
            }
            // The empty test must come first, since back() on an empty vector is undefined. An
            // empty list is reported here, and the loop below then has nothing to do.
            if (list.empty() || !list.back().IsLastStep) {
                add(asset + ": the quests of world " + Quote(worldId) +
                    " do not end with a step marked IsLastStep");
            }
            for (size_t i = 0; i < list.size(); ++i) {
                const auto& step = list[i];
                // A step marked IsLastStep is an end marker here: its product, amount and building
                // are not looked at, wherever it stands in the list.
                if (step.IsLastStep) continue;
                std::string record = "step " + std::to_string(i) + " of world " + Quote(worldId);
                if (!t.Products.Contains(step.Product))
                    missing(asset, record, "product", step.Product, AssetName("Products"));
                // NaN is not below 0 in a comparison, so the isfinite test is what catches it. An
                // amount of exactly 0 passes.
                if (!std::isfinite(step.Amount) || step.Amount < 0)
                    add(asset + ": " + record + " asks for an amount below 0");
                // A step that pays money need not unlock anything, so its BuildingUnlocked may be
                // empty or unknown. With a reward of 0 the building is required.
                if (step.MoneyReward > 0) continue;
                checkUnlockTarget(asset, record, worldId, step.BuildingUnlocked);
            }
        }
    }

private:
    void add(std::string problem) { Problems.push_back(std::move(problem)); }

    // Builds the common sentence for a dangling reference, such as: zone "A" names building "B",
    // which the Buildings table lacks. The last argument names the table searched, with its world
    // when the table is split by world.
    void missing(const std::string& asset, const std::string& record, std::string_view kind, std::string_view id,
                 const std::string& where) {
        add(asset + ": " + record + " names " + std::string(kind) + " " + Quote(id) + ", which " + where + " lacks");
    }

    void unknownWorld(const std::string& asset, std::string_view worldId) {
        add(asset + ": world " + Quote(worldId) + " is not in " + AssetName("Worlds"));
    }

    static std::string inWorld(std::string_view table, std::string_view worldId) {
        return AssetName(table) + " (world " + Quote(worldId) + ")";
    }

    // Null means that either the world has no entry in the table or the entry lacks the id;
    // callers report both in the same way.
    template <class V>
    static const V* nested(const Map<Map<V>>& table, std::string_view worldId, std::string_view id) {
        const auto* world = table.Find(worldId);
        return world ? world->Find(id) : nullptr;
    }

    void checkWorlds() {
        std::string asset = AssetName("Worlds");
        // BuildDerived takes the towns from the main world and UpdateQuestDefinition changes its
        // quests, so a set of tables without it is refused.
        if (!t.Worlds.Contains(Definitions::MainWorld))
            add(asset + ": the main world " + Quote(Definitions::MainWorld) + " is missing");
        for (const auto& [worldId, world] : t.Worlds) {
            std::string record = "world " + Quote(worldId);
            if (world.Currency.empty()) add(asset + ": " + record + " has no Currency");
            // The lookup stays within the world: a continent of that id listed under another world
            // does not count. Regions, zones and routes are resolved the same way.
            for (const auto& continentId : world.Continents)
                if (!nested(t.Continents, worldId, continentId))
                    missing(asset, record, "continent", continentId, inWorld("Continents", worldId));
        }
    }

    void checkContinents() {
        std::string asset = AssetName("Continents");
        for (const auto& [worldId, continents] : t.Continents) {
            if (!t.Worlds.Contains(worldId)) {
                // One problem stands for the whole unknown world. Its records are skipped, as each
                // of their references into that world could only add follow-up noise.
                unknownWorld(asset, worldId);
                continue;
            }
            for (const auto& [continentId, continent] : continents) {
                std::string record = "continent " + Quote(continentId);
                for (const auto& regionId : continent.Regions)
                    if (!nested(t.Regions, worldId, regionId))
                        missing(asset, record, "region", regionId, inWorld("Regions", worldId));
                // An empty RedirectRegion is allowed and means none is set; a filled one must
                // exist in the same world, though it need not be among the continent's own
                // Regions.
                if (!continent.RedirectRegion.empty() && !nested(t.Regions, worldId, continent.RedirectRegion))
                    missing(asset, record, "redirect region", continent.RedirectRegion, inWorld("Regions", worldId));
            }
        }
    }

    void checkRegions() {
        std::string asset = AssetName("Regions");
        for (const auto& [worldId, regions] : t.Regions) {
            if (!t.Worlds.Contains(worldId)) {
                unknownWorld(asset, worldId);
                continue;
            }
            for (const auto& [regionId, region] : regions) {
                std::string record = "region " + Quote(regionId);
                // The world is stated twice, as the outer key and in the record, and the two must
                // agree.
                if (region.World != worldId)
                    add(asset + ": " + record + " names world " + Quote(region.World) + " but is listed under world " +
                        Quote(worldId));
                for (const auto& zoneId : region.Zones)
                    if (!nested(t.Zones, worldId, zoneId))
                        missing(asset, record, "zone", zoneId, inWorld("Zones", worldId));
            }
        }
    }

    void checkZones() {
        std::string asset = AssetName("Zones");
        // Declared outside the world loop, so a building claimed by zones of two different worlds
        // is found as well.
        Map<std::string> buildingZone;  // building id -> the zone that lists it
        for (const auto& [worldId, zones] : t.Zones) {
            if (!t.Worlds.Contains(worldId)) {
                unknownWorld(asset, worldId);
                continue;
            }
            for (const auto& [zoneId, zone] : zones) {
                std::string record = "zone " + Quote(zoneId);
                if (zone.World != worldId)
                    add(asset + ": " + record + " names world " + Quote(zone.World) + " but is listed under world " +
                        Quote(worldId));
                if (!nested(t.Regions, worldId, zone.Region))
                    missing(asset, record, "region", zone.Region, inWorld("Regions", worldId));
                for (const auto& buildingId : zone.Buildings) {
                    if (!t.Buildings.Contains(buildingId))
                        missing(asset, record, "building", buildingId, AssetName("Buildings"));
                    // The first zone keeps the entry. If zones A, B and C all list one building,
                    // the problems name A with B and then A with C. A zone that repeats its own
                    // building is not reported.
                    if (const auto* other = buildingZone.Find(buildingId); other && *other != zoneId)
                        add(asset + ": building " + Quote(buildingId) + " is listed by zone " + Quote(*other) +
                            " and by zone " + Quote(zoneId));
                    else
                        buildingZone.Set(buildingId, zoneId);
                }
                for (const auto& routeId : zone.TransportRoutes)
                    if (!nested(t.TransportRoutes, worldId, routeId))
                        missing(asset, record, "transport route", routeId, inWorld("TransportRoutes", worldId));
                if (!zone.Tradepost.empty()) {
                    if (!t.Buildings.Contains(zone.Tradepost))
                        missing(asset, record, "trading post", zone.Tradepost, AssetName("Buildings"));
                    // Only the main world's trading posts become SortedTowns, and BuildDerived
                    // orders those by this number; in other worlds a zone id without a number is
                    // fine.
                    if (worldId == Definitions::MainWorld && !TownNumber(zoneId))
                        add(asset + ": " + record +
                            " has a trading post but no town number in the third part of its id");
                }
            }
        }
    }

    void checkBuildings() {
        std::string asset = AssetName("Buildings");
        // BuildDerived fetches these factories with At and no test of its own, so this check has
        // to pass before it runs.
        for (const auto& [buildingId, building] : t.Buildings)
            for (const auto& factoryId : building.Factories)
                if (!t.Factories.Contains(factoryId))
                    missing(asset, "building " + Quote(buildingId), "factory", factoryId, AssetName("Factories"));
    }

    void checkFactories() {
        std::string asset = AssetName("Factories");
        for (const auto& [factoryId, factory] : t.Factories) {
            std::string record = "factory " + Quote(factoryId);
            // Input and output share the same rules. The loop runs over the addresses of the two
            // maps, which avoids copying them.
            for (const auto* products : {&factory.Input, &factory.Output})
                for (const auto& [productId, amount] : *products) {
                    if (!t.Products.Contains(productId))
                        missing(asset, record, "product", productId, AssetName("Products"));
                    if (amount < 0) add(asset + ": " + record + " has a negative amount of " + Quote(productId));
                }
            // The isfinite test rejects NaN and infinity, which the comparison with 0 alone would
            // let through. Zero is refused along with negative times.
            if (!std::isfinite(factory.CycleTime) || factory.CycleTime <= 0)
                add(asset + ": " + record + " needs a CycleTime above 0");
        }
    }

    void checkTransportRoutes() {
        std::string asset = AssetName("TransportRoutes");
        Map<std::string> routeWorld;
        for (const auto& [worldId, routes] : t.TransportRoutes) {
            if (!t.Worlds.Contains(worldId)) {
                unknownWorld(asset, worldId);
                continue;
            }
            for (const auto& [routeId, route] : routes) {
                std::string record = "route " + Quote(routeId);
                // Route ids must be unique across all worlds, because TransportWorldMap gives one
                // world per route id; with a repeated id the later world would replace the earlier
                // one there.
                if (const auto* first = routeWorld.Find(routeId))
                    add(asset + ": " + record + " is listed in world " + Quote(*first) + " and in world " +
                        Quote(worldId));
                else
                    routeWorld.Set(routeId, worldId);
                if (!nested(t.Zones, worldId, route.StartZone))
                    missing(asset, record, "start zone", route.StartZone, inWorld("Zones", worldId));
                if (!nested(t.Zones, worldId, route.EndZone))
                    missing(asset, record, "end zone", route.EndZone, inWorld("Zones", worldId));
                for (const auto& vesselId : route.Vessels)
                    if (!t.TransportVessels.Contains(vesselId))
                        missing(asset, record, "vessel", vesselId, AssetName("TransportVessels"));
                if (!std::isfinite(route.CycleTime) || route.CycleTime <= 0)
                    add(asset + ": " + record + " needs a CycleTime above 0");
            }
        }
    }

    void checkPanelOffsets() {
        std::string asset = AssetName("BuildingPanelOffset");
        for (const auto& [buildingId, offset] : t.PanelOffsets) {
            (void)offset;
            // The offsets are keyed by building id alone, so one lookup checks the entry; the
            // offset values themselves are not examined.
            if (!t.Buildings.Contains(buildingId))
                add(asset + ": building " + Quote(buildingId) + " is not in " + AssetName("Buildings"));
        }
    }

    // A quest unlocks a building of one of the world's zones (which needs an
    // automatic factory to start) or one of the world's trading posts.
    void checkUnlockTarget(const std::string& asset, const std::string& record, const std::string& worldId,
                           const std::string& target) {
        const BuildingDefinition* building = t.Buildings.Find(target);
        if (!building) {
            missing(asset, record, "building", target, AssetName("Buildings"));
            return;
        }
        bool listed = false;
        bool tradepost = false;
        // Searches only the zones of the step's own world. A target can be both a listed building
        // and a trading post, so the search goes on through all zones instead of stopping at the
        // first match.
        if (const auto* zones = t.Zones.Find(worldId)) {
            for (const auto& [zoneId, zone] : *zones) {
                (void)zoneId;
                if (zone.Tradepost == target) tradepost = true;
                if (std::find(zone.Buildings.begin(), zone.Buildings.end(), target) != zone.Buildings.end())
                    listed = true;
            }
        }
        if (!listed && !tradepost) {
            add(asset + ": " + record + " unlocks " + Quote(target) + ", which no zone of world " + Quote(worldId) +
                " lists as building or trading post");
            return;
        }
        // A target that is only a trading post passes without an automatic factory. One that a
        // zone also lists among its Buildings must have one.
        if (listed) {
            // A factory id that is not in the table counts as not automatic here; checkBuildings
            // reports the missing id itself.
            bool automatic = std::any_of(building->Factories.begin(), building->Factories.end(), [&](auto& id) {
                const auto* factory = t.Factories.Find(id);
                return factory && !factory->IsManual;
            });
            if (!automatic)
                add(asset + ": " + record + " unlocks building " + Quote(target) + ", which has no automatic factory");
        }
    }

    void checkAchievements() {
        std::string asset = AssetName("Achievements");
        for (size_t i = 0; i < t.Achievements.size(); ++i) {
            const auto* a = t.Achievements[i].get();
            std::string record = "achievement " + std::to_string(i);
            // The list holds pointers, and an empty one has to be caught before its fields are
            // read. The index is then the only name the record can be given.
            if (!a) {
                add(asset + ": " + record + " is null");
                continue;
            }
            record += " (" + a->Type.value_or("no type") + " " + Quote(a->SubType) + ")";
            size_t stages = a->StageCount();
            // ResourceAmounts is dereferenced only inside the loop, hence only when StageCount is
            // above 0. Each stage needs at least one threshold entry.
            for (size_t s = 0; s < stages; ++s)
                if ((*a->ResourceAmounts)[s].empty())
                    add(asset + ": " + record + " has no threshold for stage " + std::to_string(s));
            // EffectType picks the list that must cover the stages: Transactions for
            // "Transaction", EffectValues for anything else. With 3 stages, 2 entries are a
            // problem and 4 are accepted. A list that is absent counts as 0 entries.
            if (a->EffectType == "Transaction") {
                size_t n = a->Transactions ? a->Transactions->size() : 0;
                if (n < stages)
                    add(asset + ": " + record + " has " + std::to_string(stages) + " stages but " + std::to_string(n) +
                        " Transactions");
            } else {
                size_t n = a->EffectValues ? a->EffectValues->size() : 0;
                if (n < stages)
                    add(asset + ": " + record + " has " + std::to_string(stages) + " stages but " + std::to_string(n) +
                        " EffectValues");
            }
        }
    }

    void checkCharacters() {
        std::string asset = AssetName("Characters");
        for (const auto& [characterId, character] : t.Characters) {
            std::string record = "character " + Quote(characterId);
            // Records are found by the table key but carry their own id as well; a mismatch would
            // give a character an id under which its design record is not found.
            if (character.CharacterId != characterId)
                add(asset + ": " + record + " has CharacterId " + Quote(character.CharacterId));
            // The enum can hold a number that names no boost type, so the raw value is put into
            // the message.
            if (!IsValidBoostType(character.EffectType))
                add(asset + ": " + record + " has an unknown EffectType " +
                    std::to_string(static_cast<int>(character.EffectType)));
        }
    }

    void checkEvents() {
        std::string asset = AssetName("Events");
        for (const auto& [eventName, event] : t.EventValues) {
            std::string record = "event " + Quote(eventName);
            const WorldDefinition* world = t.Worlds.Find(event.WorldId);
            if (!world) {
                missing(asset, record, "world", event.WorldId, AssetName("Worlds"));
            } else if (!world->IsEventWorld) {
                // Reported only when the world exists; an unknown world has already been named by
                // the branch above.
                add(asset + ": " + record + " plays in world " + Quote(event.WorldId) + ", which is no event world");
            }
            if (!t.Buildings.Contains(event.FirstBuilding)) {
                // The search through the zones runs only when both the building and the world are
                // known, so one wrong id does not cause a second, misleading problem. A world that
                // is no event world is still searched.
                missing(asset, record, "first building", event.FirstBuilding, AssetName("Buildings"));
            } else if (world) {
                bool listed = false;
                if (const auto* zones = t.Zones.Find(event.WorldId))
                    for (const auto& [zoneId, zone] : *zones) {
                        (void)zoneId;
                        if (std::find(zone.Buildings.begin(), zone.Buildings.end(), event.FirstBuilding) !=
                            zone.Buildings.end())
                            listed = true;
                    }
                if (!listed)
                    add(asset + ": " + record + " names first building " + Quote(event.FirstBuilding) +
                        ", which no zone of world " + Quote(event.WorldId) + " lists");
            }
            // Only the factory id is checked; the transaction id belongs to data that these tables
            // do not contain.
            for (const auto& [factoryId, transactionId] : event.Rewards) {
                (void)transactionId;
                if (!t.Factories.Contains(factoryId))
                    missing(asset, record, "reward factory", factoryId, AssetName("Factories"));
            }
            for (const auto& [id, image] : event.TrophyImages) {
                (void)image;
                // A trophy may be keyed by a factory or by a product, so it is a problem only when
                // both tables lack the id.
                if (!t.Factories.Contains(id) && !t.Products.Contains(id))
                    add(asset + ": " + record + " names trophy " + Quote(id) + ", which " + AssetName("Factories") +
                        " and " + AssetName("Products") + " lack");
            }
        }
    }

    const Tables& t;
};

// With 27 problems the text has 25 of them, one per line, and then "... and 2 more problems". With
// exactly 25 no such line is added.
std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (size_t i = 0; i < problems.size() && i < MaxReportedProblems; ++i) {
        if (i) text += "\n";
        text += problems[i];
    }
    if (problems.size() > MaxReportedProblems)
        text += "\n... and " + std::to_string(problems.size() - MaxReportedProblems) + " more problems";
    return text;
}

// Expects checked tables whose derived members are still empty: SortedTowns is appended to, so a
// second run on the same tables would list the towns twice.
void BuildDerived(Tables& t) {
    // Towns in table order, then stably by their number.
    std::vector<std::pair<long long, std::string>> towns;
    if (const auto* zones = t.Zones.Find(Definitions::MainWorld))
        for (const auto& [zoneId, zone] : *zones)
            if (!zone.Tradepost.empty()) towns.emplace_back(TownNumber(zoneId).value_or(0), zoneId);
    // Numeric order puts Town2 before Town10, which sorting the ids as text would not. The stable
    // sort keeps table order between towns of equal number.
    std::stable_sort(towns.begin(), towns.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [number, zoneId] : towns) t.SortedTowns.push_back(std::move(zoneId));

    for (const auto& [worldId, routes] : t.TransportRoutes)
        for (const auto& [routeId, route] : routes) {
            (void)route;
            t.TransportWorldMap.Set(routeId, worldId);
        }

    // Follows the chain from world to continent, region and zone. A zone that sits in the Zones
    // table but that no region of a listed continent names therefore gets no entry in
    // ZoneWorldMap.
    for (const auto& [worldId, world] : t.Worlds) {
        const auto* continents = t.Continents.Find(worldId);
        const auto* regions = t.Regions.Find(worldId);
        // Legal, not an error: a world that lists no continents passes the checks without an entry
        // in either table.
        if (!continents || !regions) continue;
        for (const auto& continentId : world.Continents) {
            const auto* continent = continents->Find(continentId);
            if (!continent) continue;
            for (const auto& regionId : continent->Regions) {
                const auto* region = regions->Find(regionId);
                if (!region) continue;
                for (const auto& zoneId : region->Zones) t.ZoneWorldMap.Set(zoneId, worldId);
            }
        }
    }

    for (const auto& [buildingId, building] : t.Buildings) {
        // Trading posts and buildings without factories get no entry in either map, so a lookup
        // for them finds nothing instead of an empty list.
        if (building.IsTradepost || building.Factories.empty()) continue;
        auto& inputs = t.BuildingInputMap.Set(buildingId, {});
        auto& outputs = t.BuildingOutputMap.Set(buildingId, {});
        for (const auto& factoryId : building.Factories) {
            const auto& factory = t.Factories.At(factoryId);
            for (const auto& [productId, amount] : factory.Input) {
                (void)amount;
                // Products are added per factory without removing repeats: two factories that both
                // use one product put it in the list twice.
                inputs.push_back(productId);
            }
            for (const auto& [productId, amount] : factory.Output) {
                (void)amount;
                outputs.push_back(productId);
            }
        }
    }
}

// On an error the tables read so far stay in t. Load passes a local set and drops it, so nobody
// sees the partial result.
std::optional<std::string> ReadAll(Tables& t) {
    // Table order of the load; the first unreadable table stops it.
    std::optional<std::string> error;
    if ((error = ReadTable("Worlds", t.Worlds))) return error;
    if ((error = ReadTable("Continents", t.Continents))) return error;
    if ((error = ReadTable("Regions", t.Regions))) return error;
    if ((error = ReadTable("Zones", t.Zones))) return error;
    if ((error = ReadTable("Buildings", t.Buildings))) return error;
    if ((error = ReadTable("Factories", t.Factories))) return error;
    if ((error = ReadTable("Products", t.Products))) return error;
    if ((error = ReadTable("TransportRoutes", t.TransportRoutes))) return error;
    if ((error = ReadTable("TransportVessels", t.TransportVessels))) return error;
    if ((error = ReadTable("Resources", t.Resources))) return error;
    if ((error = ReadTable("BuildingPanelOffset", t.PanelOffsets))) return error;
    if ((error = ReadTable("UnlockSteps", t.UnlockSteps))) return error;
    if ((error = ReadTable("Achievements", t.Achievements))) return error;
    if ((error = ReadTable("Characters", t.Characters))) return error;
    if ((error = ReadTable("Events", t.EventValues))) return error;
    return std::nullopt;
}

}  // namespace

Definitions::Definitions() {
    // The newest object becomes the instance, and is so even when the load below fails; the
    // failure is kept in error for the caller to look at.
    instance = this;
    error = Load();
}

Definitions::~Definitions() {
    // An older object destroyed after a newer one was made must not clear the newer one's
    // registration. The shared tables stay loaded; Clear is what empties them.
    if (instance == this) instance = nullptr;
}

Definitions* Definitions::Instance() { return instance; }

std::optional<std::string> Definitions::Load() {
    // Everything happens on this local set. Until the move near the end, the shared tables and the
    // loaded flag are untouched, so each error path leaves them as they were.
    Tables next;
    std::optional<std::string> error = ReadAll(next);
    if (!error) {
        // Checks run only when all tables could be read; otherwise a missing table would show up
        // as a flood of unknown ids.
        Checker checker(next);
        checker.CheckAll();
        if (!checker.Problems.empty()) error = JoinProblems(checker.Problems);
    }
    if (error) {
        engine::Log::Error("The design tables cannot be loaded:\n" + *error);
        return error;
    }
    // Must follow the checks, since it looks up factories without testing for absence, and must
    // precede the move, so that the tables and their derived maps change together.
    BuildDerived(next);
    tables = std::move(next);
    loaded = true;
    return std::nullopt;
}

// Leaves the instance pointer alone, along with any error that object stored; only the data and
// the loaded flag go back to the start.
void Definitions::Clear() {
    tables = Tables{};
    loaded = false;
}

bool Definitions::IsLoaded() { return loaded; }

std::optional<std::string> Definitions::RefreshQuests(std::string_view unlockStepTextFile) {
    Map<std::vector<UnlockStepDefinition>> steps;
    // Read aside, so a bad file leaves the current quests in force.
    std::optional<std::string> error = ReadTable(unlockStepTextFile, steps);
    if (!error) {
        // The new quests are checked against the loaded tables, so Load has to come first: with
        // empty tables each world in the file would be reported as unknown.
        Checker checker(tables);
        checker.CheckUnlockSteps(steps, AssetName(unlockStepTextFile));
        if (!checker.Problems.empty()) error = JoinProblems(checker.Problems);
    }
    if (error) {
        engine::Log::Error("The quest table cannot be loaded:\n" + *error);
        return error;
    }
    tables.UnlockSteps = std::move(steps);
    return std::nullopt;
}

void Definitions::RefreshProductPrices(double Multiplier) {
    if (!std::isfinite(Multiplier) || Multiplier < 0) {
        engine::Log::Warning("Product price multiplier " + std::to_string(Multiplier) + " ignored");
        return;
    }
    for (auto& [productId, product] : tables.Products) {
        (void)productId;
        // Scales the current price, not the one from the file, so calls add up: 10 becomes 15
        // after 1.5 and 30 after a further 2. Only a new Load brings back the file's prices.
        product.SellPrice *= Multiplier;
    }
}

// Changes the main world's quests only, and there only the first step that asks for the product;
// later steps for the same product keep their amounts. An unknown product changes nothing.
void Definitions::UpdateQuestDefinition(std::string_view productId, double amount) {
    auto* steps = tables.UnlockSteps.Find(MainWorld);
    if (!steps) return;
    for (auto& step : *steps) {
        if (step.Product == productId) {
            step.Amount = amount;
            return;
        }
    }
}

// The result keeps table order and holds copies of the pointers, so the records are shared with
// the tables and not duplicated. Empty entries and achievements without a type never match.
Definitions::AchievementList Definitions::GetAchievementDefinitionsByType(std::string_view type) {
    AchievementList result;
    for (const auto& achievement : tables.Achievements)
        if (achievement && achievement->Type && *achievement->Type == type) result.push_back(achievement);
    return result;
}

CharacterLevel Definitions::GetCharacterLevelForExperience(int experience) {
    CharacterLevel level = CharacterLevel::LOCKED;
    for (const auto& [threshold, value] : ExperienceToCharacterRarityMapping) {
        // Stopping here requires the mapping to be in ascending order of threshold. If the
        // thresholds were 0, 10 and 50, experience 10 would take the second level and 49 would
        // still have it. Experience below the first threshold leaves LOCKED.
        if (threshold > experience) break;
        level = value;
    }
    return level;
}

}  // namespace qel

namespace {
// The design tables (prices changed by remote values included) are read again
// in a fresh run (tests, between cases).
const bool registeredDefinitionsReset = engine::ResetRegistry::Add("Definitions", [] { qel::Definitions::Clear(); });
}  // namespace
