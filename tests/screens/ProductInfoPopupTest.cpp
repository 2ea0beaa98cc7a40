// The product information popup: a tap on a factory's product row opens it
// with the row's numbers, the production path of the product and a button
// that takes the player to the zone that makes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BuildingPanelFixture.h"
#include "RootFixture.h"
#include "game/Definitions.h"
#include "game/UnlockManager.h"
#include "game/screens/FactoryContext.h"
#include "game/screens/FactoryProductContext.h"
#include "game/screens/ProductInformationContext.h"

namespace {

using namespace buildingpanel;
using qel::display::ProductInformationContext;

// The tests open the popup in two ways: by tapping an input row of a real building panel, or by
// calling OpenProductPopup on a model built over the root. They then read the model's bound
// values, the list of open popups and the recorded tracking calls. The expected production path
// comes from the unlock manager, so the popup is checked against the same source the game uses.
// Going to a zone needs the map's fades run to their end before the open layer is looked at.
constexpr const char* Town = "World0_Region0_Zone3";
constexpr const char* Sawmill = "World0_Region0_Sawmill";
constexpr const char* SmallSawmill = "World0_Region0_Sawmill_1";  // two wood a cycle

// Adds the information popup's entry to the panel fixture's popup host before a test can open it,
// and gathers the read-backs that the tests share.
class ProductPopup {
public:
    ProductPopup() {
        pryl::PopupViewHost::AddPopup(f.map.Popups, {.Name = ProductInformationContext::PopupName,
                                                     .Path = ProductInformationContext::PopupName,
                                                     .TickModel = false});
    }
    // The result is null when the popup has no model and also when its model is of another type,
    // so tests assert it before they use it.
    std::shared_ptr<ProductInformationContext> Shown() const {
        return std::dynamic_pointer_cast<ProductInformationContext>(
            f.map.Popups.PopupContext(ProductInformationContext::PopupName));
    }
    // Counts exact matches of "Event " followed by the name. Each comparison adds 0 or 1, and a
    // call with further text after the name is not counted.
    int Tracked(const std::string& event) const {
        int n = 0;
        for (const auto& call : f.map.Tracking.Provider->Calls()) n += call == "Event " + event;
        return n;
    }
    // Returns the texts in display order, so one comparison checks the number of rows, their
    // wording and their sequence.
    std::vector<std::string> Rows(const ProductInformationContext& popup) const {
        std::vector<std::string> rows;
        for (const auto& row : popup.Path) rows.push_back(row->Text.Get());
        return rows;
    }

    // Public because the tests drive the panel, the save and the map through it directly.
    PanelFixture f;
};

TEST(ProductInformation, InputRowTapOpensThePopupWithTheRowsNumbersAndThePathToItsMaker) {
    ProductPopup p;
    // The unlock and the level go into the save before the panel is built over it.
    p.f.Saved(Sawmill, Town).Unlocked = true;
    p.f.Saved(Sawmill, Town).FactoryLevels.Set(SmallSawmill, 3);
    const auto panel = p.f.Panel(Sawmill, Town);
    ASSERT_TRUE(panel);
    panel->Update(0);
    panel->Update(0);  // the rows follow the level one tick late
    const auto& factory = panel->Factories[0];
    // The first factory has to be the one whose level was saved, or the amount expected below
    // would belong to another recipe.
    ASSERT_EQ(factory->FactoryId, SmallSawmill);
    ASSERT_EQ(factory->Inputs.size(), 1u);
    const auto& row = factory->Inputs[0];
    ASSERT_EQ(row->ProductId, "Wood");
    // Two wood a cycle at level 3 gives 2 * 3 = 6. The popup shows the same number as -6, since
    // the factory takes it.
    ASSERT_DOUBLE_EQ(row->Amount.Get(), 6.0);

    row->OnToolTip();
    ASSERT_TRUE(p.f.map.Popups.IsTopPopup(std::string(ProductInformationContext::PopupName)));
    const auto popup = p.Shown();
    ASSERT_TRUE(popup);
    EXPECT_EQ(p.Tracked("OpenProductInformationPopup"), 1);
    EXPECT_EQ(popup->ProductId.Get(), "Wood");
    EXPECT_EQ(popup->ProductImage.Get(), qel::Definitions::PRODUCTS.At("Wood").Icon);
    EXPECT_EQ(popup->ProductString.Get(), qel::Definitions::PRODUCTS.At("Wood").LocaKey);
    EXPECT_TRUE(popup->IsInput.Get());
    EXPECT_DOUBLE_EQ(popup->ProductRequirementAmount.Get(), -6.0);
    // Compared with the tapped row and not with a constant, so the test holds whatever bonus the
    // price carries.
    EXPECT_DOUBLE_EQ(popup->BoostedSellValue.Get(), row->BoostedSellValue.Get());
    EXPECT_EQ(popup->ShortageDisplayed.Get(), row->ShortageDisplayed.Get());

    // The forest's lumberjack makes wood: region, zone name, building name.
    const auto path = p.f.map.Game.Game->UnlockManager()->GetPathForProduct("Wood", true);
    ASSERT_EQ(path.size(), 3u);
    // The path names the zone and the building by id, while the popup's rows show their
    // localization keys. The first entry is shown as it comes.
    EXPECT_EQ(path[1], Forest);
    EXPECT_EQ(p.Rows(*popup), (std::vector<std::string>{path[0], qel::Definitions::ZONES.At("World0").At(Forest).LocaKey,
                                                        qel::Definitions::BUILDINGS.At(Lumberjack).LocaKey}));
    // The location line repeats the last row, the building, and not the zone.
    EXPECT_EQ(popup->ProductionLocation.Get(), qel::Definitions::BUILDINGS.At(Lumberjack).LocaKey);
    ASSERT_TRUE(popup->TargetZone());
    EXPECT_EQ(popup->TargetZone()->ZoneId.Get(), Forest);

    // Every tap makes a fresh model.
    row->OnToolTip();
    // The local pointer still holds the first model, so its address cannot be reused and a
    // different address proves a new object.
    EXPECT_NE(p.Shown(), popup);
}

TEST(ProductInformation, GoToZoneClosesThePopupAndThePanelAndOpensTheZone) {
    ProductPopup p;
    const auto panel = p.f.Panel(Sawmill, Town);
    panel->Update(0);
    // The panel is opened as a popup of its own so that two are on the stack and the command has
    // both to close.
    p.f.map.Popups.OpenPopup("BuildingPopup", panel);
    panel->Factories[0]->Inputs[0]->OnToolTip();
    const auto popup = p.Shown();
    ASSERT_TRUE(popup);
    ASSERT_EQ(p.f.map.Popups.OpenPopups(),
              (std::vector<std::string>{"BuildingPopup", ProductInformationContext::PopupName}));

    // Invoked by name, the way a button binding reaches it, which also checks that the command is
    // registered under that name.
    ASSERT_TRUE(popup->InvokeCommand("OnOpenTargetZone"));
    EXPECT_EQ(p.Tracked("ProductInformationPopupGoToZone"), 1);
    EXPECT_TRUE(p.f.map.Popups.OpenPopups().empty());
    // The target counts as reached after two fades have been run to their end, so the open layer
    // is not looked at before that.
    p.f.map.FinishFade();
    p.f.map.FinishFade();
    EXPECT_EQ(p.f.map.OpenLayer(), Forest);
}

// The amount is what the caller passes and the shown value is what the popup must display, sign
// included. The name becomes part of the test's name.
struct AmountCase {
    const char* name;
    bool isInput;
    double amount;
    double shown;
};

class ProductAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P(ProductAmount, AnInputShowsWhatTheFactoryTakesAsNegative) {
    ProductPopup p;
    const auto& c = GetParam();
    const auto popup = std::make_shared<ProductInformationContext>(p.f.map.Root.get());
    // The model is filled without a panel. After the product come the input flag, the amount, the
    // boosted sell value and the shortage flag, and the last two must arrive unchanged.
    popup->OpenProductPopup("Meat", c.isInput, c.amount, 7.5, true);
    EXPECT_EQ(popup->IsInput.Get(), c.isInput);
    // The comparison treats 0 and -0 as equal, so the empty input passes even if negating its
    // amount leaves a negative zero.
    EXPECT_DOUBLE_EQ(popup->ProductRequirementAmount.Get(), c.shown);
    EXPECT_DOUBLE_EQ(popup->BoostedSellValue.Get(), 7.5);
    EXPECT_TRUE(popup->ShortageDisplayed.Get());
    // Opening hands over the very model it was called on, so the popup shows this object and not a
    // copy.
    EXPECT_EQ(p.Shown(), popup);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProductAmount,
                         ::testing::Values(AmountCase{"Input", true, 5, -5}, AmountCase{"Output", false, 5, 5},
                                           AmountCase{"EmptyInput", true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProductInformation, AProductNoUnlockedBuildingMakesHasNoPathAndTheButtonOnlyCloses) {
    ProductPopup p;
    // Guards the premise: if the design or the starting unlocks gave planks a maker, the test
    // would stop here instead of failing further down for an unclear reason.
    ASSERT_TRUE(p.f.map.Game.Game->UnlockManager()->GetPathForProduct("Planks", true).empty());
    const auto panel = p.f.Panel();
    p.f.map.Popups.OpenPopup("BuildingPopup", panel);
    const auto popup = std::make_shared<ProductInformationContext>(p.f.map.Root.get());
    popup->OpenProductPopup("Planks", false, 1, 1, false);
    EXPECT_EQ(popup->Path.size(), 0u);
    EXPECT_EQ(popup->ProductionLocation.Get(), "");
    // With an empty path there is nothing to look a zone up by, so the target stays null and the
    // button must cope with that.
    EXPECT_FALSE(popup->TargetZone());

    popup->OnOpenTargetZone();
    EXPECT_TRUE(p.f.map.Popups.OpenPopups().empty());
    p.f.map.FinishFade();
    // The fade is finished first, so an empty layer name means that no zone was opened and not
    // that one is still on its way.
    EXPECT_EQ(p.f.map.OpenLayer(), "");
}

TEST(ProductInformation, TheCloseButtonClosesOnlyThePopup) {
    ProductPopup p;
    const auto panel = p.f.Panel();
    p.f.map.Popups.OpenPopup("BuildingPopup", panel);
    const auto popup = std::make_shared<ProductInformationContext>(p.f.map.Root.get());
    popup->OpenProductPopup("Wood", false, 2, 1, false);
    ASSERT_TRUE(popup->InvokeCommand("ClosePopup"));
    // Unlike the zone button, which clears the whole stack, closing takes away just the top entry
    // and leaves the building panel below it.
    EXPECT_EQ(p.f.map.Popups.OpenPopups(), std::vector<std::string>{"BuildingPopup"});
}

TEST(ProductInformation, OverTheGamesRootScreenItFindsTheTargetOnItsActiveWorld) {
    rootfixture::RootFixture f;
    // This test does not use the panel fixture, so it has to add the popup's entry to the root's
    // own host.
    pryl::PopupViewHost::AddPopup(f.Popups, {.Name = ProductInformationContext::PopupName,
                                             .Path = ProductInformationContext::PopupName,
                                             .TickModel = false});
    // The model gets nothing but the root, so the path and the target zone below have to be found
    // through it.
    const auto popup = std::make_shared<ProductInformationContext>(f.Root.get());
    popup->OpenProductPopup("Wood", false, 2, 1, false);
    EXPECT_EQ(f.Popups.PopupContext(ProductInformationContext::PopupName), popup);
    EXPECT_EQ(popup->Path.size(), 3u);
    ASSERT_TRUE(popup->TargetZone());
    EXPECT_EQ(popup->TargetZone()->ZoneId.Get(), Forest);
}

}  // namespace
