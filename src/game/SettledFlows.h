#pragma once
// The goods per second the production of a save settles at: the production
// step itself (zones, selling, routes), run on a copy of the save from its
// present storage, in steps that end where a cycle completes or a trip
// unloads or returns, first to settle and then over a measured span.
//
// Why not the steady flow of RateModel alone: selling keeps back only 20 s of
// demand, so a factory whose batch is larger than that waits for its inputs
// to arrive in one burst and starts in step with its suppliers; routes carry
// what their capacity and their gate let through. A long absence credited
// from the even flow would earn more (or less) than the same time of play.
//
// The flows are goods, not money: the caller applies prices, trading posts
// and money multipliers, so a money boost or an achievement stage needs no
// new run. Counting uses the fraction of the cycles and trips under way at
// both ends of the span, so the bursts do not bias a short span.
#include <string>

#include "engine/OrderedMap.h"

namespace qel {

class QelBonusManager;
class QelGameSave;

struct SettledFlows {
    using Amounts = engine::OrderedMap<std::string, double>;

    struct WorldFlows {
        // Zone id -> product -> goods sold per second.
        engine::OrderedMap<std::string, Amounts> Sold;
        // Product -> gross output per second of the automatic factories.
        Amounts Produced;
    };
    engine::OrderedMap<std::string, WorldFlows> Worlds;

    // Runs the copy `settle` seconds, then measures `span` seconds. The
    // boosts stay as they are now (no timer runs down); `bonus` gives the
    // speed factors as it gives them to the save's own managers.
    static SettledFlows Measure(const QelGameSave& save, QelBonusManager& bonus, double settle, double span);
};

}  // namespace qel
