// The priority tab of the transport popup: the zone's stored products in a
// high and a low group, moved by the rows' toggle, with the shares of the
// route's last trip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TransportFixture.h"
#include "game/screens/StorageProductContext.h"
#include "game/screens/TransportPriorityCategoryContext.h"

namespace {

using qel::display::TransportPriorityCategoryContext;
using qel::display::TransportPriorityContext;
using transportfixture::TransportFixture;

// Keeps the order of the rows, so comparing the result checks the sorting as well as the
// membership.
std::vector<std::string> ids(const TransportPriorityCategoryContext& group) {
    std::vector<std::string> out;
    for (const auto& row : group.StoredProducts) out.push_back(row->ProductId);
    return out;
}

using IdList = std::vector<std::string>;

// A fresh priority model over the forest with this storage and these saved
// priorities (product -> priority; products left out get no entry).
class PriorityTest : public ::testing::Test {
protected:
    // Both maps are emptied first so that nothing from the started game remains. The model is
    // built only after they are filled, and the update of zero time brings its rows up to date
    // without letting time pass. A test that changes the save afterwards has to call Update
    // itself.
    void Fill(std::vector<std::pair<std::string, double>> storage, std::vector<std::pair<std::string, int>> priorities) {
        auto& zone = f.SavedZone();
        zone.ProductStorage = {};
        zone.ProductPriority = {};
        for (const auto& [id, amount] : storage) zone.ProductStorage.Set(id, amount);
        for (const auto& [id, p] : priorities) zone.ProductPriority.Set(id, p);
        model = std::make_shared<TransportPriorityContext>(&f.Zone());
        model->Update(0);
    }
    TransportPriorityCategoryContext& High() { return *model->HighPrio.Get(); }
    TransportPriorityCategoryContext& Low() { return *model->LowPrio.Get(); }
    // -1 stands for a product without an entry, which keeps it apart from a stored low priority of
    // 0.
    int Saved(const std::string& id) { return f.SavedZone().ProductPriority.Get(id, -1); }

    // Declared before the model, which is built on a pointer to the fixture's zone: members are
    // destroyed in reverse order, so the model goes first.
    TransportFixture f;
    std::shared_ptr<TransportPriorityContext> model;
};

TEST_F(PriorityTest, EmptyStorageShowsTwoEmptyGroups) {
    Fill({}, {});
    EXPECT_EQ(Low().Title.Get(), "TransportPopupPrioLow");
    EXPECT_EQ(High().Title.Get(), "TransportPopupPrioHigh");
    EXPECT_EQ(Low().Priority, 0);
    EXPECT_EQ(High().Priority, 1);
    EXPECT_TRUE(ids(Low()).empty());
    EXPECT_TRUE(ids(High()).empty());
    EXPECT_EQ(Low().TransportPercent.Get(), 0.0);
    EXPECT_EQ(High().TransportPercent.Get(), 0.0);
}

TEST_F(PriorityTest, GroupsFollowTheSavedPrioritiesOrderedByPrice) {
    // Sell prices: Wood 1, Apples 1, Meat 3, Leather 6, Stone 30.
    Fill({{"Apples", 1}, {"Wood", 5}, {"Meat", 2}, {"Leather", 1}, {"Stone", 4}},
         {{"Apples", 0}, {"Wood", 0}, {"Meat", 1}, {"Leather", 0}, {"Stone", 1}});
    // Rows run from the highest price down within each group: Stone 30 before Meat 3, then Leather
    // 6 before the two products at 1. Apples was stored before Wood, so it stays ahead, and row 2
    // is Wood with its amount of 5.
    EXPECT_EQ(ids(High()), (IdList{"Stone", "Meat"}));
    EXPECT_EQ(ids(Low()), (IdList{"Leather", "Apples", "Wood"})) << "equal prices keep the storage order";
    EXPECT_EQ(Low().StoredProducts[2]->Amount.Get(), 5.0);
}

TEST_F(PriorityTest, SavedPriorityAboveOneReadsAsHighAndIsStoredLow) {
    Fill({{"Wood", 5}, {"Meat", 2}}, {{"Wood", 0}, {"Meat", 2}});
    EXPECT_EQ(ids(High()), IdList{});
    // A saved 2 is neither group's priority. Meat lands in the low group, is sorted there by its
    // price of 3 ahead of Wood, and its entry is rewritten to 0.
    EXPECT_EQ(ids(Low()), (IdList{"Meat", "Wood"}));
    EXPECT_EQ(Saved("Meat"), 0);
    EXPECT_EQ(Low().StoredProducts[0]->Priority.Get(), 0);
}

TEST_F(PriorityTest, ProductWithoutPriorityGetsLowStored) {
    Fill({{"Wood", 5}}, {});
    EXPECT_EQ(ids(Low()), IdList{"Wood"});
    // The missing entry is created as 0 while the rows are built; without that the helper would
    // return -1.
    EXPECT_EQ(Saved("Wood"), 0);
}

TEST_F(PriorityTest, ToggleMovesTheRowToItsPlaceInTheOtherGroupAndStoresIt) {
    Fill({{"Wood", 5}, {"Meat", 2}, {"Leather", 1}, {"Stone", 4}},
         {{"Wood", 0}, {"Meat", 0}, {"Leather", 1}, {"Stone", 1}});
    ASSERT_EQ(ids(High()), (IdList{"Stone", "Leather"}));
    ASSERT_EQ(ids(Low()), (IdList{"Meat", "Wood"}));

    // The row's own button, by its bound path.
    ASSERT_TRUE(model->InvokeCommand("HighPrio.StoredProducts.1.ChangePriority"));
    EXPECT_EQ(ids(High()), IdList{"Stone"});
    EXPECT_EQ(ids(Low()), (IdList{"Leather", "Meat", "Wood"}));
    EXPECT_EQ(Saved("Leather"), 0);
    const auto& leather = Low().StoredProducts[0];
    EXPECT_EQ(leather->Priority.Get(), 0);
    // The row has to point at its new group after a move, as well as carry the new priority.
    EXPECT_EQ(leather->Category(), &Low());

    leather->ChangePriority();
    EXPECT_EQ(ids(High()), (IdList{"Stone", "Leather"}));
    EXPECT_EQ(ids(Low()), (IdList{"Meat", "Wood"}));
    EXPECT_EQ(Saved("Leather"), 1);

    // Moves survive the per-frame update: no row is built twice.
    model->Update(0.1f);
    EXPECT_EQ(ids(High()), (IdList{"Stone", "Leather"}));
    EXPECT_EQ(ids(Low()), (IdList{"Meat", "Wood"}));
}

TEST_F(PriorityTest, NewStoredProductGetsItsRowAndALeavingOneKeepsIt) {
    Fill({{"Wood", 5}}, {{"Wood", 0}});
    f.SavedZone().ProductStorage.Set("Leather", 3);
    f.SavedZone().ProductPriority.Set("Leather", 0);
    model->Update(0.1f);
    // The new row takes its place by price on the next update, so Leather at 6 comes before the
    // existing Wood at 1.
    EXPECT_EQ(ids(Low()), (IdList{"Leather", "Wood"}));

    // Taking a product out of the storage does not remove its row: it keeps its place and shows an
    // amount of 0.
    f.SavedZone().ProductStorage.Remove("Wood");
    model->Update(0.1f);
    EXPECT_EQ(ids(Low()), (IdList{"Leather", "Wood"}));
    EXPECT_EQ(Low().StoredProducts[1]->Amount.Get(), 0.0);
}

TEST_F(PriorityTest, GroupsShowTheirShareOfTheLastTrip) {
    Fill({{"Wood", 5}, {"Meat", 2}, {"Leather", 1}}, {{"Wood", 0}, {"Meat", 1}, {"Leather", 1}});
    auto& route = f.SavedRoute();
    route.LastTransportProducts = {};
    route.LastTransportProducts.Set("Meat", 20);
    route.LastTransportProducts.Set("Leather", 10);
    route.LastTransportProducts.Set("Wood", 10);
    model->Update(0.1f);
    // The trip carried 20 + 10 + 10 = 40. Meat and Leather are high, so that group's share is 30 /
    // 40 = 0.75, and Wood leaves 10 / 40 = 0.25 for the low group.
    EXPECT_DOUBLE_EQ(model->TransportedProducts, 40.0);
    EXPECT_DOUBLE_EQ(High().TransportPercent.Get(), 0.75);
    EXPECT_DOUBLE_EQ(Low().TransportPercent.Get(), 0.25);

    // With an empty trip the total is 0, and the shares must read 0 instead of the result of
    // dividing by zero.
    route.LastTransportProducts = {};
    model->Update(0.1f);
    EXPECT_EQ(High().TransportPercent.Get(), 0.0);
    EXPECT_EQ(Low().TransportPercent.Get(), 0.0);
}

// The town has no route in this model, so there is no last trip to take shares from. Its stored
// products are still sorted into the groups, which is why Wood has its row in the high one.
TEST(TransportPriorities, ZoneWithoutRouteShowsNoShares) {
    TransportFixture f({}, transportfixture::Town);
    auto& zone = f.SavedZone(transportfixture::Town);
    zone.ProductStorage.Set("Wood", 5);
    zone.ProductPriority.Set("Wood", 1);
    TransportPriorityContext model(&f.Zone());
    model.Update(0.1f);
    EXPECT_EQ(model.Route, nullptr);
    EXPECT_EQ(model.TransportedProducts, 0.0);
    EXPECT_EQ(model.HighPrio.Get()->StoredProducts.size(), 1u);
    EXPECT_EQ(model.HighPrio.Get()->TransportPercent.Get(), 0.0);
}

TEST(TransportPriorities, SharesOfARunningRouteFollowItsPriorities) {
    TransportFixture f;
    f.UnlockRoute();
    f.SetTutorialStep(30);
    f.F.StartLumberjack();
    auto& hunter = *f.SavedZone().Buildings.At("World0_Region0_Hunter");
    hunter.FactoryLevels.Set("World0_Region0_Hunter_2", 3);
    f.SavedZone().ProductStorage.Set("Wood", 100);
    f.SavedZone().ProductStorage.Set("Meat", 100);
    f.SetMoney(1000);
    f.Step();
    f.Route().Vessels[0]->Upgrade();
    f.Step(2);

    // Meat first: the zone's own popup model, toggled through its row.
    auto& priority = *f.Transport().Priority.Get();
    // A shared pointer of its own keeps the row alive while it moves from one group's list to the
    // other. The search covers the low group only, so the assertion after it also shows that Meat
    // started there.
    std::shared_ptr<qel::display::StorageProductContext> meat;
    for (const auto& row : priority.LowPrio.Get()->StoredProducts)
        if (row->ProductId == "Meat") meat = row;
    ASSERT_TRUE(meat);
    meat->ChangePriority();
    EXPECT_EQ(f.SavedZone().ProductPriority.Get("Meat", -1), 1);
    // Sixty frames of 0.5 make 30 units of game time after the toggle, enough for a trip loaded
    // under the new priority to be recorded.
    f.Step(60, 0.5f);

    const auto& last = f.SavedRoute().LastTransportProducts;
    // Has to hold before the shares are checked, because the expected value below divides by the
    // transported total.
    ASSERT_FALSE(last.empty());
    EXPECT_DOUBLE_EQ(priority.TransportedProducts, [&] {
        double sum = 0;
        for (const auto& [id, amount] : last) sum += amount;
        return sum;
    }());
    EXPECT_DOUBLE_EQ(priority.HighPrio.Get()->TransportPercent.Get(), last.Get("Meat", 0.0) / priority.TransportedProducts);
    EXPECT_GT(last.Get("Meat", 0.0), 0.0) << "the prioritised product is loaded";
    // Each product is counted in one group only, so the two shares add up to 1. The tolerance
    // allows for the rounding of two separate divisions.
    EXPECT_NEAR(priority.HighPrio.Get()->TransportPercent.Get() + priority.LowPrio.Get()->TransportPercent.Get(), 1.0,
                1e-9);
}

}  // namespace
