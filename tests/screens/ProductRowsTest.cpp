// Product rows, their lists, the resource element and the storage rows of
// the transport popup's priority tab.
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MapSteps.h"
#include "engine/Log.h"
#include "game/Definitions.h"
#include "game/QelBonusManager.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TransportRoute.h"
#include "game/Zone.h"
#include "game/screens/ProductCollectionContext.h"
#include "game/screens/ProductContext.h"
#include "game/screens/ResourceContext.h"
#include "game/screens/StorageProductContext.h"
#include "game/screens/TransportPriorityCategoryContext.h"
#include "game/screens/TransportPriorityContext.h"
#include "game/screens/ZoneContext.h"
#include "support/GameHarness.h"
#include "support/WorldIds.h"

namespace {

using namespace mapfixture;
using qel::display::ProductCollectionContext;
using qel::display::ProductContext;
using qel::display::ResourceContext;
using qel::display::StorageProductContext;
using qel::display::ZoneContext;

// Rows are built directly or found on a map's zones. The tests then change the save or a bound
// value, tick the model and read its bindings. Storage amounts, prices and transported amounts
// reach a row on a tick, while a tap on the priority writes to the save at once and moves the row
// between the two groups. The order of ticks matters where one model reads what another worked
// out, as with a zone's trading post factor. Infinity serves both as an input with no real amount
// and as the result of dividing by a maximum of zero.
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(ProductRows, AProductRowTakesItsNameIconAndPriceFromTheDesign) {
    testsupport::GameHarness game;
    game.StartNewGame();
    const auto& wood = qel::Definitions::PRODUCTS.At("Wood");
    ProductContext row("Wood", 3.5);
    EXPECT_EQ(row.ProductId, "Wood");
    EXPECT_EQ(row.Title.Get(), wood.LocaKey);
    EXPECT_EQ(row.Icon.Get(), wood.Icon);
    // The design's icon goes into Icon, and the font icon stays empty for a product row.
    EXPECT_EQ(row.FontIcon.Get(), "");
    EXPECT_DOUBLE_EQ(row.Amount.Get(), 3.5);
    EXPECT_DOUBLE_EQ(row.Price.Get(), wood.SellPrice);
    EXPECT_EQ(row.ProductDefinition().LocaKey, wood.LocaKey);
}

TEST(ProductRows, AnUnknownProductGivesABlankRowAndAWarning) {
    testsupport::GameHarness game;
    game.StartNewGame();
    // The sink has to exist before the row, because the warning is logged while the row is being
    // constructed.
    engine::CapturingLogSink log;
    ProductContext row("Unobtainium", 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Unobtainium"));
    EXPECT_EQ(row.Title.Get(), "");
    EXPECT_DOUBLE_EQ(row.Price.Get(), 0.0);
    // The amount comes from the caller and not from the design, so it survives even though the
    // product is unknown.
    EXPECT_DOUBLE_EQ(row.Amount.Get(), 2.0);
}

TEST(ProductRows, ACollectionKeepsItsRowsInOrder) {
    testsupport::GameHarness game;
    game.StartNewGame();
    auto wood = std::make_shared<ProductContext>("Wood", 2);
    auto meat = std::make_shared<ProductContext>("Meat", 1);
    // The null in the middle is dropped and not kept as a gap: three entries give two rows, and
    // meat moves up to index 1.
    ProductCollectionContext list({wood, nullptr, meat}, false);
    ASSERT_EQ(list.Products.size(), 2u);
    EXPECT_EQ(list.Products[0], wood);
    EXPECT_EQ(list.Products[1], meat);
    EXPECT_FALSE(list.AnySold.Get());
    // The flag is what the caller passes and is not worked out from the rows, so even an empty
    // list can carry it.
    EXPECT_TRUE(ProductCollectionContext({}, true).AnySold.Get());
}

// ---- the resource element ----------------------------------------------------

struct ResourceCase {
    const char* Name;
    std::string Icon, Label;
    double Amount, Max;
    // The last flag is the state before the first tick. After the tick the test expects the
    // percent to be shown in every case.
    bool IconShown, NameShown, AmountShown, PercentShownAtFirst;
    // A ratio and not a number out of a hundred: 5 of 20 gives 0.25.
    double PercentAfterUpdate;
};
// The test framework finds this overload beside the type and prints the case's name on a failure
// in place of its raw bytes.
void PrintTo(const ResourceCase& c, std::ostream* os) { *os << c.Name; }

class ResourceElement : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(ResourceElement, ShowsWhatItWasGivenAndClearsAnUndefinedPercent) {
    const auto& c = GetParam();
    ResourceContext r(c.Icon, c.Label, c.Amount, c.Max);
    EXPECT_EQ(r.IconIsDisplayed.Get(), c.IconShown);
    EXPECT_EQ(r.NameIsDisplayed.Get(), c.NameShown);
    EXPECT_EQ(r.AmountIsDisplayed.Get(), c.AmountShown);
    EXPECT_EQ(r.PercentIsDisplayed.Get(), c.PercentShownAtFirst);
    EXPECT_FALSE(r.ChangeIsDisplayed.Get());
    EXPECT_DOUBLE_EQ(r.AmountMultiplier.Get(), 1.0);
    EXPECT_EQ(r.Color.Get(), qel::display::Color{});
    EXPECT_TRUE(r.Initialized());
    r.Update(0);
    // The tick divides the amount by the maximum. Both -Inf / -Inf and 0 / 0 are undefined and are
    // replaced by 0, whereas 3 / 0 is infinite, which is a defined value, and stays.
    EXPECT_DOUBLE_EQ(r.Percent.Get(), c.PercentAfterUpdate);
    EXPECT_TRUE(r.PercentIsDisplayed.Get());
    EXPECT_EQ(r.AmountIsDisplayed.Get(), c.AmountShown);
}

// An empty icon or label hides its part of the element. A zero amount still shows, but an amount
// of minus infinity does not, which lets the pulse case display an icon alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceElement,
    ::testing::Values(ResourceCase{"amount_of_max", "Coin", "Money", 5, 20, true, true, true, true, 0.25},
                      ResourceCase{"currency_pulse", "$", "", -Inf, -Inf, true, false, false, true, 0.0},
                      ResourceCase{"nothing_of_nothing", "", "", 0, 0, false, false, true, true, 0.0},
                      ResourceCase{"no_maximum", "Coin", "", 3, 0, true, false, true, true, Inf}));

TEST(ResourceElement, APercentOfMinusOneHidesAndTheAmountFollowsTheMultiplier) {
    // An amount of -1 with a maximum of 1 gives a percent of -1, the one value that hides the
    // percent from the start. Neither number would do so alone.
    ResourceContext r("Coin", "Money", -1, 1, qel::display::Color{1, 0.5f, 0, 1}, true);
    EXPECT_FALSE(r.PercentIsDisplayed.Get());
    EXPECT_TRUE(r.InstantlyDisable.Get());
    EXPECT_EQ(r.Color.Get(), (qel::display::Color{1, 0.5f, 0, 1}));
    // The base amount is kept apart from the shown one: the next tick sets the amount to 10 * 3 =
    // 30.
    r.SetBaseAmount(10);
    r.AmountMultiplier = 3.0;
    r.Update(0);
    EXPECT_DOUBLE_EQ(r.Amount.Get(), 30.0);
    EXPECT_DOUBLE_EQ(r.Percent.Get(), -1.0);  // from the amount before this tick's change
    r.Update(0);
    // The second tick divides the new amount, 30 / 1. The percent thus lags one tick behind,
    // because a tick works it out before it changes the amount.
    EXPECT_DOUBLE_EQ(r.Percent.Get(), 30.0);
}

// ---- storage rows --------------------------------------------------------------

using testsupport::worldids::Forest;
constexpr const char* Town1 = "World0_Region0_Zone3";

// Collects the rows of both groups, high priority first. A zone without a priority model gives an
// empty list, and a group that is null is passed over.
std::vector<std::shared_ptr<StorageProductContext>> rowsOf(const ZoneContext& zone) {
    std::vector<std::shared_ptr<StorageProductContext>> rows;
    auto* priority = zone.TransportPriority();
    if (!priority) return rows;
    for (const auto& group : {priority->HighPrio.Get(), priority->LowPrio.Get()})
        if (group)
            for (const auto& row : group->StoredProducts) rows.push_back(row);
    return rows;
}

// Searches both groups, so a row is found whatever its priority, and gives null when the zone has
// no row for the product. The shared pointer lets a test hold on to the row while it changes
// groups.
std::shared_ptr<StorageProductContext> rowOf(const ZoneContext& zone, const std::string& productId) {
    for (const auto& row : rowsOf(zone))
        if (row->ProductId == productId) return row;
    return nullptr;
}

// A map whose zone stores the products before its screen models are built.
struct StorageMap {
    // The order matters: unlock first, then fill the save, then build the screen models, so that
    // the rows are made from the prepared storage.
    explicit StorageMap(bool unlockAll = false) {
        if (unlockAll) map.Game.UnlockEverything(5, 3, 2);
        for (const char* zoneId : {Forest, Town1}) {
            auto& zone = *map.Game.World().Zones.At(zoneId);
            zone.ProductStorage.Set("Wood", 10.0);
            zone.ProductStorage.Set("Meat", 4.0);
            // Any saved priority is removed so that the rows start from a product without one,
            // which the first storage test depends on.
            zone.ProductPriority.Remove("Wood");
            zone.ProductPriority.Remove("Meat");
        }
        map.BuildWorlds();
    }
    // Asks the bonus manager anew on each call, so the expected price carries the same bonus that
    // is in force at that moment.
    double bonus() { return map.Game.Game->BonusManager()->GetCumulativeBonusMultiplier("Money"); }
    MapFixture map;
};

TEST(StorageRows, ARowWithoutSavedPriorityStoresPriorityZeroAtOnce) {
    StorageMap s;
    auto& saved = *s.map.Game.World().Zones.At(Forest);
    auto row = rowOf(s.map.Zone(Forest), "Wood");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Priority.Get(), 0);
    // No tick has run since the worlds were built, so building the row is what wrote the entry.
    // Checking for the key tells a stored zero from a missing entry.
    ASSERT_TRUE(saved.ProductPriority.Contains("Wood"));
    EXPECT_EQ(saved.ProductPriority.At("Wood"), 0);
}

TEST(StorageRows, ThePriceCarriesTheCurrencyBonusAndTheTradingPostFactor) {
    StorageMap s(true);
    auto forest = rowOf(s.map.Zone(Forest), "Wood");
    auto town = rowOf(s.map.Zone(Town1), "Wood");
    ASSERT_TRUE(forest && town);
    // The town's factor is worked out by the zone's own tick, so the zone has to run before the
    // row that multiplies by it.
    s.map.Zone(Town1).Update(0);
    forest->Update(0);
    town->Update(0);
    const double price = qel::Definitions::PRODUCTS.At("Wood").SellPrice;
    // A zone without a trading post reports a factor of 0, yet the forest's price below is not
    // zero: the row takes 0 to mean that there is no factor.
    EXPECT_DOUBLE_EQ(s.map.Zone(Forest).TradepostTotalMultiplier.Get(), 0.0);
    EXPECT_NEAR(forest->MultipliedPrice.Get(), price * s.bonus(), 1e-9);
    EXPECT_DOUBLE_EQ(s.map.Zone(Town1).TradepostTotalMultiplier.Get(), 1.4);
    // The factors may be multiplied in another order than in the row, which can change the last
    // digits, so a small tolerance is allowed.
    EXPECT_NEAR(town->MultipliedPrice.Get(), 1.4 * price * s.bonus(), 1e-9);
}

TEST(StorageRows, TheAmountFollowsTheZonesStorage) {
    StorageMap s;
    auto row = rowOf(s.map.Zone(Forest), "Meat");
    ASSERT_NE(row, nullptr);
    // The save is changed after the row was built, so the tick has to read the storage again and
    // cannot rely on the amount of 4 it started with.
    s.map.Game.World().Zones.At(Forest)->ProductStorage.Set("Meat", 9.0);
    row->Update(0);
    EXPECT_DOUBLE_EQ(row->Amount.Get(), 9.0);
}

TEST(StorageRows, TheButtonsShowForTenSecondsAfterATap) {
    StorageMap s;
    auto row = rowOf(s.map.Zone(Forest), "Wood");
    ASSERT_NE(row, nullptr);
    // Without a tap the timer stands at zero, and a tick leaves the buttons hidden.
    row->Update(1);
    EXPECT_FALSE(row->ButtonsDisplayed.Get());
    ASSERT_TRUE(row->InvokeCommand("SetButtonTimer"));
    std::vector<bool> shown;
    for (int i = 0; i < 6; ++i) {
        // Each tick looks at the time left before it subtracts. The fourth tick still sees 2.5 and
        // shows the buttons although it uses up the rest, and the fifth sees 0. Steps of 2.5 are
        // exact in binary, so the count reaches zero without a remainder.
        row->Update(2.5f);
        shown.push_back(row->ButtonsDisplayed.Get());
    }
    // 10, 7.5, 5, 2.5 left when looked at; then 0 and the timer rests there.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, false, false}));
    row->SetButtonTimer();
    row->Update(0);
    EXPECT_TRUE(row->ButtonsDisplayed.Get());
    // Hides the buttons at once, without waiting for a tick. The tick that follows shows that the
    // timer was cleared too, as time left on it would bring them back.
    row->ResetButtons();
    EXPECT_FALSE(row->ButtonsDisplayed.Get());
    row->Update(0);
    EXPECT_FALSE(row->ButtonsDisplayed.Get());
}

TEST(StorageRows, ChangingThePriorityStoresItAndMovesTheRowBackAndForth) {
    StorageMap s;
    auto& zone = s.map.Zone(Forest);
    auto& saved = *s.map.Game.World().Zones.At(Forest);
    auto row = rowOf(zone, "Wood");
    ASSERT_NE(row, nullptr);
    auto* priority = zone.TransportPriority();
    // The buttons are brought up first, so that their disappearance after the change means
    // something.
    row->SetButtonTimer();
    row->Update(0);

    // The tap stores the new priority, moves the row and hides the buttons in one go. No tick runs
    // between it and the checks.
    ASSERT_TRUE(row->InvokeCommand("ChangePriority"));
    EXPECT_FALSE(row->ButtonsDisplayed.Get());
    EXPECT_EQ(saved.ProductPriority.At("Wood"), 1);
    EXPECT_EQ(row->Priority.Get(), 1);
    // The row points at the group that holds it, and that pointer has to follow the move or a
    // later change would start from the wrong group.
    EXPECT_EQ(row->Category(), priority->HighPrio.Get().get());
    EXPECT_TRUE(priority->HighPrio.Get()->HasProduct("Wood"));
    EXPECT_FALSE(priority->LowPrio.Get()->HasProduct("Wood"));

    // The priority is a toggle between 0 and 1, so a second call takes the same row back to the
    // low group.
    row->ChangePriority();
    EXPECT_EQ(saved.ProductPriority.At("Wood"), 0);
    EXPECT_EQ(row->Priority.Get(), 0);
    EXPECT_EQ(row->Category(), priority->LowPrio.Get().get());
    EXPECT_TRUE(priority->LowPrio.Get()->HasProduct("Wood"));
}

struct TutorialToggle {
    const char* Product;
    int Step;
    // Equal to the starting step where the tap must leave the tutorial alone.
    int StepAfter;
};
void PrintTo(const TutorialToggle& c, std::ostream* os) { *os << c.Product << " at " << c.Step; }

class StorageRowTutorial : public ::testing::TestWithParam<TutorialToggle> {};

TEST_P(StorageRowTutorial, OnlyMeatAtStep16MovesTheTutorialOn) {
    const auto& c = GetParam();
    StorageMap s;
    s.map.SetTutorialStep(c.Step);
    auto row = rowOf(s.map.Zone(Forest), c.Product);
    ASSERT_NE(row, nullptr);
    row->ChangePriority();
    EXPECT_EQ(s.map.TutorialStep(), c.StepAfter);
}

// Each failing case differs from the first in a single condition, the product or the step, so both
// are shown to be needed.
INSTANTIATE_TEST_SUITE_P(Cases, StorageRowTutorial,
                         ::testing::Values(TutorialToggle{"Meat", 16, 17}, TutorialToggle{"Wood", 16, 16},
                                           TutorialToggle{"Meat", 15, 15}));

TEST(StorageRows, TheTransportedAmountIsTheRoutesLastTrip) {
    // Everything is unlocked here so that the forest has an outgoing route, which the assertion
    // below confirms before it is used.
    StorageMap s(true);
    auto& zone = s.map.Zone(Forest);
    auto row = rowOf(zone, "Wood");
    ASSERT_NE(row, nullptr);
    auto* saved = s.map.Game.World().Zones.At(Forest)->TransportRouteOutgoing;
    ASSERT_NE(saved, nullptr);
    saved->LastTransportProducts.Set("Wood", 6.0);
    // The trip's amounts are handed to the rows by the tick of the whole tab and not by the row's
    // own tick.
    zone.TransportPriority()->Update(0);
    EXPECT_DOUBLE_EQ(row->TransportedAmount, 6.0);
    // A product missing from the last trip must read as 0 and not keep the 6 from the trip before.
    saved->LastTransportProducts.Remove("Wood");
    zone.TransportPriority()->Update(0);
    EXPECT_DOUBLE_EQ(row->TransportedAmount, 0.0);
}

}  // namespace
