#include "game/SettledFlows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Json.h"
#include "game/Building.h"
#include "game/Definitions.h"
#include "game/QelGameSave.h"
#include "game/SpeedBoosts.h"
#include "game/TransportManager.h"
#include "game/TransportRoute.h"
#include "game/TransportRouteDefinition.h"
#include "game/World.h"
#include "game/Zone.h"
#include "game/ZoneManager.h"

namespace qel {

namespace {

// Steps are whole frames of play, as many as reach the next event: what
// play sees end in one frame ends in one step here too, so cycles that end
// together in play (whole-second cycles) stay together and the flows keep
// play's phases. After an event a waiting route tries to load one frame
// later, as in play.
constexpr double Frame = 1.0 / 30.0;
// Never a step the production step would credit from rates.
constexpr double LongestFrames = 100.0 / Frame;

// `frames` frames in single precision, a hair past their exact length (as a
// frame of play is) and strictly past `event` (so that the cycle completes,
// progress below 0, and the trip turns, progress above its mark).
float frameStep(double frames, double event) {
    const double exact = frames * Frame;
    float step = static_cast<float>(exact);
    if (!(step > exact)) step = std::nextafter(step, std::numeric_limits<float>::infinity());
    if (event > 0 && !(step > event))
        step = std::nextafter(static_cast<float>(event), std::numeric_limits<float>::infinity());
    return step;
}

struct FactoryCount {
    const std::string* WorldId;
    Zone* Where;
    Building* In;
    const std::string* FactoryId;
    const FactoryDefinition* Def;
    double Start = 0;
};

struct RouteCount {
    const std::string* WorldId;
    TransportRoute* Route;
    SettledFlows::Amounts Carried;
};

// Completed cycles plus the part of the one under way.
double cycles(const ZoneManager& zones, const FactoryCount& f) {
    double done = zones.FactoryCycles.Get(*f.FactoryId, 0);
    const double* progress = f.In->FactoryProgress.Find(*f.FactoryId);
    if (progress && *progress < f.Def->CycleTime && *progress >= 0 && f.Def->CycleTime > 0)
        done += (f.Def->CycleTime - *progress) / f.Def->CycleTime;
    return done;
}

// The share of its load a trip under way has still to carry.
double tripLeft(const TransportRoute& route) {
    const TransportRouteDefinition* def = route.Definition();
    if (!def || !(def->CycleTime > 0) || !(route.Progress > 0)) return 0;
    return std::clamp(1.0 - route.Progress / def->CycleTime, 0.0, 1.0);
}

void addScaled(SettledFlows::Amounts& to, const SettledFlows::Amounts& from, double factor) {
    for (const auto& [product, amount] : from) to.GetOrInsert(product) += amount * factor;
}

}  // namespace

SettledFlows SettledFlows::Measure(const QelGameSave& save, QelBonusManager& bonus, double settle, double span) {
    SettledFlows flows;
    if (!(span > 0)) return flows;

    QelGameSave copy;
    engine::json::FromJson(engine::json::ToJson(save), copy);
    ZoneManager zones(copy, bonus);
    TransportManager transports(copy, bonus);
    zones.SetTransportManager(&transports);
    transports.SetZoneManager(&zones);
    transports.InitializeTransportRoutes();
    zones.Initialize();

    // Nothing the zones' rate tables depend on changes in the copy: they stay
    // as Initialize made them, and the boosts are read once.
    const SpeedBoosts boosts = SpeedBoosts::Current(copy);
    transports.updateUnlockStates();
    zones.HoldRates(boosts);
    transports.HoldRates(boosts);
    auto step = [&](float seconds) {
        zones.calculateProgress(seconds, boosts);
        transports.updateTransports(seconds, boosts);
    };

    std::vector<FactoryCount> factories;
    std::vector<RouteCount> routes;
    std::vector<double> tripStart;
    bool counting = false;
    double time = 0;
    bool retry = true;
    while (time < settle + span) {
        if (!counting && time >= settle) {
            counting = true;
            span = settle + span - time;
            for (const auto& [worldId, world] : copy.Worlds) {
                for (const auto& [zoneId, zone] : world->Zones) {
                    for (const auto& [buildingId, building] : zone->Buildings) {
                        for (const auto& [factoryId, level] : building->FactoryLevels) {
                            const FactoryDefinition* def = Definitions::FACTORIES.Find(factoryId);
                            if (level <= 0 || !def || def->IsManual) continue;
                            FactoryCount f{&worldId, zone.get(), building.get(), &factoryId, def};
                            f.Start = cycles(zones, f);
                            factories.push_back(f);
                        }
                    }
                }
                for (const auto& [routeId, route] : world->TransportRoutes) {
                    RouteCount r{&worldId, route.get(), {}};
                    // The part of a trip under way that the span still sees.
                    addScaled(r.Carried, route->LastTransportProducts, tripLeft(*route));
                    routes.push_back(std::move(r));
                }
            }
        }
        const auto trips = transports.NextTripEvent(boosts);
        double next = zones.NextCycleEnd(boosts);
        if (trips.Next > 0 && (next == 0 || trips.Next < next)) next = trips.Next;
        double frames = next > 0 ? std::max(1.0, std::ceil(next / Frame)) : LongestFrames;
        if (retry && trips.AnyWaiting) frames = 1;
        const double end = counting ? settle + span : settle;
        const double toEnd = std::max(1.0, std::ceil((end - time) / Frame - 1e-6));
        if (frames > toEnd) frames = toEnd;
        frames = std::min(frames, LongestFrames);
        const double seconds = frames * Frame;

        tripStart.clear();
        for (const auto& r : routes) tripStart.push_back(r.Route->Progress);
        const float single = frameStep(frames, next <= seconds ? next : 0);
        step(single);
        time += single;
        // Trips that started in this step load what they carry.
        retry = next > 0 && seconds >= next;
        for (std::size_t i = 0; i < routes.size(); ++i) {
            TransportRoute& route = *routes[i].Route;
            if (tripStart[i] == 0 && route.Progress != 0) addScaled(routes[i].Carried, route.LastTransportProducts, 1);
        }
    }

    // Goods made and used by the factories, carried in and out by the routes.
    for (const auto& [worldId, world] : copy.Worlds) flows.Worlds.GetOrInsert(worldId);
    std::vector<const Zone*> selling;
    for (const FactoryCount& f : factories) {
        const double done = cycles(zones, f) - f.Start;
        const std::int32_t level = f.In->FactoryLevels.Get(*f.FactoryId, 0);
        WorldFlows& world = flows.Worlds.GetOrInsert(*f.WorldId);
        Amounts& zone = world.Sold.GetOrInsert(f.Where->ZoneId);
        for (const auto& [product, n] : f.Def->Output) {
            const double made = done * n * level / span;
            zone.GetOrInsert(product) += made;
            if (f.Where->Unlocked) world.Produced.GetOrInsert(product) += made;
        }
        for (const auto& [product, n] : f.Def->Input) zone.GetOrInsert(product) -= done * n * level / span;
        if (done >= 1 && std::find(selling.begin(), selling.end(), f.Where) == selling.end()) selling.push_back(f.Where);
    }
    for (RouteCount& r : routes) {
        addScaled(r.Carried, r.Route->LastTransportProducts, -tripLeft(*r.Route));
        WorldFlows& world = flows.Worlds.GetOrInsert(*r.WorldId);
        if (r.Route->StartZone) addScaled(world.Sold.GetOrInsert(r.Route->StartZone->ZoneId), r.Carried, -1 / span);
        if (r.Route->EndZone) addScaled(world.Sold.GetOrInsert(r.Route->EndZone->ZoneId), r.Carried, 1 / span);
    }
    // What is left is sold: storage does not grow where selling goes on. A
    // zone sells at its trading post, or when one of its cycles completes.
    for (auto& [worldId, world] : flows.Worlds) {
        const auto* saved = copy.Worlds.Find(worldId);
        for (auto& [zoneId, sold] : world.Sold) {
            const auto* zone = saved ? (*saved)->Zones.Find(zoneId) : nullptr;
            const bool sells = zone && ((*zone)->TradepostLevel > 0 ||
                                        std::find(selling.begin(), selling.end(), zone->get()) != selling.end());
            for (auto& [product, amount] : sold)
                if (!sells || !(amount > 0) || !std::isfinite(amount)) amount = 0;
        }
    }
    return flows;
}

}  // namespace qel
