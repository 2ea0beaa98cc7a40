/*
 * Checks how a zone's trading-post multiplier is worked out from its own level and the levels of
 * the towns listed ahead of it. The fixture points the asset root at the test tables before
 * loading the definitions, then fills a save with one plain zone and two towns. Definitions and
 * asset root are global, so TearDown resets both for the next test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "game/QelGameSave.h"

namespace {

using qel::Definitions;

// Towns of the shared test tables: SORTEDTOWNS puts World0_Region1_Town2
// before World0_Region0_Town10.
class ZoneRatesTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Assets::SetRoot(std::string(QEL_TEST_DATA) + "/tables");
        ASSERT_EQ(Definitions::Load(), std::nullopt);
        auto world = std::make_shared<qel::World>();
        for (const char* id : {"World0_Region0_Zone0", "World0_Region0_Town10", "World0_Region1_Town2"}) {
            auto zone = std::make_shared<qel::Zone>();
            zone->ZoneId = id;
            world->Zones.Set(id, zone);
        }
        save.Worlds.Set("World0", world);
    }
    void TearDown() override {
        Definitions::Clear();
        engine::Assets::SetRoot({});
    }
    qel::Zone& zone(const char* id) { return *save.Worlds.At("World0")->Zones.At(id); }

    qel::QelGameSave save;
};

TEST_F(ZoneRatesTest, TradingPostMultiplierAddsTheLevelsOfTheTownsBeforeIt) {
    struct Case {
        int town2;
        int town10;
        double town2Multiplier;
        double town10Multiplier;
    };
    // Each level adds 0.2 to a base of 1: levels 1 and 2 give 1 + 0.2 = 1.2, then 1 + 0.2 * (1 +
    // 2) = 1.6. A town at level 0 stays at 1.0, even behind a town at level 2.
    const Case cases[] = {{1, 2, 1.2, 1.6}, {3, 1, 1.6, 1.8}, {0, 2, 1.0, 1.4}, {2, 0, 1.4, 1.0}};
    qel::QelBonusManager bonus(nullptr, &save);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.town2 << " " << c.town10);
        zone("World0_Region1_Town2").TradepostLevel = c.town2;
        zone("World0_Region0_Town10").TradepostLevel = c.town10;
        // The calls below raise this maximum, so a value left from the previous case would hide
        // the new one.
        save.MaxTradepostMultiplier = 0;
        EXPECT_DOUBLE_EQ(zone("World0_Region1_Town2").GetTradepostMultiplier("World0", save, &bonus), c.town2Multiplier);
        EXPECT_DOUBLE_EQ(zone("World0_Region0_Town10").GetTradepostMultiplier("World0", save, &bonus),
                         c.town10Multiplier);
        EXPECT_DOUBLE_EQ(save.MaxTradepostMultiplier, std::max(c.town2Multiplier, c.town10Multiplier));
    }
    // A zone without trading post, or one that is not a town of the list.
    EXPECT_EQ(zone("World0_Region0_Zone0").GetTradepostMultiplier("World0", save, &bonus), 1);
    // Town2 is still at level 2 here, yet the result is 1.2: the zone counts its own level alone.
    zone("World0_Region0_Zone0").TradepostLevel = 1;
    EXPECT_DOUBLE_EQ(zone("World0_Region0_Zone0").GetTradepostMultiplier("World0", save, nullptr), 1.2);
}

}  // namespace
