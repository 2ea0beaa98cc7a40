/*
 * Turns the root screen model into the short text of the game screen. Render casts the context it
 * gets to the root model, then appends the header, the breadcrumb, one map layer, the quest, the
 * prestige, the popups and the tutorial guide to a single stream, in that order. The render
 * helpers write one section each, and the small formatters above them turn names and amounts into
 * text. The tap paths are plain text built from member names and collection positions, so a
 * renamed member or a changed numbering must be followed here by hand.
 */
#include "GameScreenView.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

#include "ModelView.h"
#include "ShopView.h"
#include "TapReasons.h"
#include "TutorialGuide.h"
#include "engine/Localization.h"
#include "engine/binding/Inspector.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "game/QelGame.h"
#include "game/screens/BreadCrumbContext.h"
#include "game/screens/BuildingContext.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/OfflineContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/PrestigeContext.h"
#include "game/screens/QuestContext.h"
#include "game/screens/FactoryContext.h"
#include "game/screens/RegionContext.h"
#include "game/screens/TransportContext.h"
#include "game/screens/TransportRouteContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/Zone.h"
#include "game/screens/ZoneContext.h"
#include "game/screens/widgets/QelMoneySetter.h"
#include "widgets/MoneyStringFormatter.h"
#include "widgets/PopupViewHost.h"

namespace qel::host {

namespace {

using namespace qel::display;
using pryl::LocaHelper;

std::string title(const MapInteractableContext& node) {
    const std::string& key = node.Title.Get();
    // A node without a title key shows its object id, and a question mark when it has no id
    // either.
    if (key.empty()) return node.ObjectId.value_or("?");
    return pryl::LocaHelper::TranslateOrKey(key);
}

// Money and numbers as the game's widgets write them: the big-number text of
// the money formatter, and rates as the counters write money (two decimals:
// a tenth of a coin matters).
std::string money(double value) {
    return pryl::MoneyStringFormatter::Format(value, true, LocaHelper::ExponentSystem::generic, false, false, 0);
}

std::string rate(double value) { return QelMoneySetter::FormatMoney(value); }

std::string number(double value) {
    // The game's texts write a plain number below one as a percentage; an
    // amount in storage is an amount ("0.67", not "66.67%").
    if (std::fabs(value) < 1) {
        char text[32];
        // Two decimals at first, then the trailing zeros go: 0.50 becomes 0.5, and 0.999 is
        // rounded to 1.00 and becomes 1. The loop cannot run past the front of the text, because
        // it stops at the decimal point at the latest.
        std::snprintf(text, sizeof text, "%.2f", value);
        std::string out = text;
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
        // A tiny negative amount such as -0.001 is printed as -0.00 and stripped to -0, which
        // would look odd in a storage list.
        return out == "-0" ? "0" : out;
    }
    return pryl::MoneyStringFormatter::Format(value, false, LocaHelper::ExponentSystem::generic, false, false, 0);
}

std::string worldName(const WorldContext& world) { return title(world) + " (" + world.WorldId.Get() + ")"; }

std::string nodeName(const MapInteractableContext& node) {
    if (const auto* world = dynamic_cast<const WorldContext*>(&node)) return title(*world);
    return title(node);
}

std::string marks(const MapInteractableContext& node) {
    // Each mark brings its own two leading spaces, so the result can be appended to a line as it
    // is, and is empty when there is nothing to mark. Both kinds of tutorial highlight give the
    // same single arrow.
    std::string text;
    if (node.HasNewContent.Get()) text += "  new";
    if (node.HasQuestItem.Get()) text += "  quest";
    if (node.HasBreadCrumbHighlight.Get() || node.HasTutorialHighlight.Get()) text += "  <- tutorial";
    return text;
}

std::string text(const std::string& key) {
    // Rows whose title has not been set yet show a question mark instead of a gap in the line.
    if (key.empty()) return "?";
    return pryl::LocaHelper::TranslateOrKey(key);
}

// A sell factor: "1.4", "2.25".
std::string factor(double value) {
    std::ostringstream out;
    // The classic locale keeps the decimal point and leaves out thousands separators. The
    // precision counts significant digits, not decimals: 2.25 stays 2.25 while 12.34 becomes 12.3.
    out.imbue(std::locale::classic());
    out << std::setprecision(3) << value;
    return out.str();
}

std::string percent(double fraction) {
    // Written as a negated test so that a NaN is caught together with the negative values;
    // converting a NaN to int would be undefined. There is no upper limit: 0.256 gives 26% and 1.2
    // gives 120%.
    if (!(fraction >= 0)) fraction = 0;
    return std::to_string(static_cast<int>(fraction * 100 + 0.5)) + "%";
}

// "Wood x2, Meat x1"
std::string products(const engine::binding::Collection<std::shared_ptr<FactoryProductContext>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        if (!row) continue;
        // The separator depends on the text so far and not on the row's position, so a skipped
        // null row at the front leaves no stray comma.
        out += (out.empty() ? "" : ", ") + text(row->Title.Get()) + " x" + number(row->BaseValue.Get());
    }
    return out;
}

// Completes a line the caller has begun with the factory's number or the words "by hand", and ends
// it. The path is only used for the tap hints, which lets the open zone and a building's popup
// share this code with different prefixes.
void renderFactory(std::ostringstream& out, const std::string& path, const FactoryContext& factory) {
    out << text(factory.Title.Get());
    if (!factory.Inputs.empty()) out << "  needs " << products(factory.Inputs);
    if (!factory.Outputs.empty()) out << "  makes " << products(factory.Outputs);
    // A manual factory is finished here, before the level and the upgrade cost are read.
    // StartManual is named both when it is ready and while it runs; only the word in front of it
    // changes.
    if (factory.IsManual.Get()) {
        if (factory.CanStartManual.Get()) out << "  ready";
        else out << "  running " << percent(factory.Progress.Get());
        out << "  (" << (factory.CanStartManual.Get() ? "start" : "tap") << ": tap " << path << ".StartManual)\n";
        return;
    }
    // Buying a factory and raising its level go through the same cost, the same affordability flag
    // and the same Upgrade command, so only the words before the price differ between the two
    // cases.
    if (factory.IsUnlocked.Get()) {
        out << "  level " << factory.Level.Get() << "  " << percent(factory.Progress.Get());
        if (factory.NotWorking.Get()) out << "  not working";
        out << "  upgrade ";
    } else {
        out << "  not bought  buy ";
    }
    out << money(factory.UpgradeCost.Get()) << (factory.CanUpgrade.Get() ? " affordable" : " (short of money)")
        << "  (tap " << path << ".Upgrade)\n";
}

void renderZone(std::ostringstream& out, const ZoneContext& zone) {
    const std::string at = "ActiveWorld.ActiveZone";
    out << "Zone " << title(zone) << " (" << zone.ZoneId.Get() << ")  "
        << (zone.IsLocked.Get() ? "locked" : "unlocked") << "  auto-sell "
        << (zone.SellAutomatically.Get() ? "on" : "off") << "  (close: tap " << at << ".OnClose; auto-sell: tap " << at
        << ".ToggleAutoSell)\n";
    if (!zone.Buildings.empty()) out << "Buildings (open one: tap " << at << ".Buildings.N.OnOpenBuilding):\n";
    // The number printed is the position in the collection, also when a null entry before it was
    // skipped. It has to stay so, because the same number goes into the tap path.
    for (std::size_t i = 0; i < zone.Buildings.size(); ++i) {
        const auto& building = zone.Buildings[i];
        if (!building) continue;
        const std::string path = at + ".Buildings." + std::to_string(i);
        out << "  " << i << "  " << text(building->Title.Get()) << " (" << building->BuildingId.Get() << ")";
        // A locked building gets its name only; its hints, boost and factories are left out.
        if (building->IsLocked.Get()) {
            out << "  locked\n";
            continue;
        }
        // Just one hint is shown, and something to buy goes before something to upgrade.
        if (building->BuyHintDisplayed.Get()) out << "  something to buy";
        else if (building->UpgradeHintDisplayed.Get()) out << "  something to upgrade";
        if (building->IsAdRunning.Get()) out << "  boosted " << building->BoostTimeLeft.Get();
        out << "\n";
        // The manual factory's model may be present while the building says it has none, so both
        // are asked.
        if (const auto& manual = building->ManualFactory.Get(); manual && building->HasManualFactory.Get()) {
            out << "     by hand  ";
            renderFactory(out, path + ".ManualFactory", *manual);
        }
        for (std::size_t f = 0; f < building->Factories.size(); ++f) {
            if (!building->Factories[f]) continue;
            out << "     " << f << "  ";
            renderFactory(out, path + ".Factories." + std::to_string(f), *building->Factories[f]);
        }
    }
    out << "Storage:";
    if (zone.LocalStorage().empty()) out << " empty";
    // Product names are written as the storage's keys, without translation, unlike the factories'
    // inputs and outputs.
    bool first = true;
    for (const auto& [product, amount] : zone.LocalStorage()) {
        out << (first ? " " : ", ") << product << " " << number(amount);
        first = false;
    }
    // The goods are stored all the same; only the priority view waits.
    if (zone.IsStorageLocked.Get()) out << "  (its priority view opens later in the tutorial)";
    out << "\n";
    if (zone.HasTradepost.Get()) {
        out << "Trading post " << text(zone.TradepostTitle.Get()) << ": level " << zone.TradepostLevel.Get()
            << "  sells x" << factor(zone.TradepostTotalMultiplier.Get()) << "  next level "
            << money(zone.TradepostUpgradeCost.Get())
            << (zone.CanUpgradeTradepost.Get() ? " affordable" : " (short of money)") << "  (upgrade: tap " << at
            << ".UpgradeTradepost";
        // The zone behind the screen model can be null, so it is tested before its flag is read.
        // The upgrade hint is given in either case, and the parenthesis is closed after the
        // optional second hint.
        if (zone.Zone() && zone.Zone()->TradePostUnlocked) out << "; open: tap " << at << ".OpenTadepostPopup";
        out << ")\n";
    }
    // The route line needs only the route's model. The hint for opening it also needs the
    // transport model, because its path goes through that one.
    if (const auto& route = zone.TransportRoute.Get()) {
        out << "Route " << route->RouteId.Get() << " to " << text(route->EndZone.Get()) << "  "
            << (route->IsUnlocked.Get() ? "unlocked" : "locked") << "  capacity " << number(route->Capacity.Get())
            << "  trip " << percent(route->Progress.Get());
        if (zone.Transport.Get()) out << "  (open: tap " << at << ".Transport.OpenTransportPopup)";
        out << "\n";
    }
    // Each hint ends with a comma, and the last comma is taken off before printing: " a building,
    // the storage," becomes " a building, the storage". An empty text means no highlight is on,
    // and then the line is left out.
    std::string hints;
    if (zone.TutorialGrindHighlight.Get()) hints += " the manual factory,";
    if (zone.TutorialBuildingHighlight.Get()) hints += " a building,";
    if (zone.TutorialStorageHighlight.Get()) hints += " the storage,";
    if (zone.TutorialTradepostHighlight.Get()) hints += " the trading post,";
    if (zone.TutorialHunterHighlight.Get()) hints += " the hunter,";
    if (!hints.empty()) {
        hints.pop_back();
        out << "Tutorial points at" << hints << "\n";
    }
}

void renderContinents(std::ostringstream& out, const WorldContext& world) {
    out << "World map: continents (tap ActiveWorld.Continents.N.OnOpenBreadCrumb)\n";
    for (std::size_t i = 0; i < world.Continents.size(); ++i) {
        const auto& continent = *world.Continents[i];
        out << "  " << i << "  " << title(continent) << " (" << continent.ContinentId() << ")  "
            << (continent.IsLocked.Get() ? "locked" : "unlocked") << marks(continent);
        if (!continent.Regions.empty()) {
            out << "  regions:";
            for (std::size_t r = 0; r < continent.Regions.size(); ++r) {
                const auto& region = *continent.Regions[r];
                // Regions say Unlocked where continents and zones say IsLocked, so the words stand
                // the other way round here than in the line above.
                out << (r ? "," : "") << " " << title(region) << " " << (region.Unlocked.Get() ? "unlocked" : "locked");
            }
        }
        out << "\n";
    }
}

void renderRegions(std::ostringstream& out, const ContinentContext& continent) {
    out << "Continent " << title(continent) << " (" << continent.ContinentId()
        << "): regions (tap ActiveWorld.ActiveContinent.Regions.N.OnOpenBreadCrumb)\n";
    // These numbers are positions in the open continent's own list, which is why the heading's
    // path starts at ActiveContinent and not at the continent's place on the world map.
    for (std::size_t i = 0; i < continent.Regions.size(); ++i) {
        const auto& region = *continent.Regions[i];
        out << "  " << i << "  " << title(region) << " (" << region.RegionId.Get() << ")  "
            << (region.Unlocked.Get() ? "unlocked" : "locked") << marks(region) << "\n";
    }
}

void renderZones(std::ostringstream& out, const RegionContext& region) {
    out << "Region " << title(region) << " (" << region.RegionId.Get()
        << "): zones (tap ActiveWorld.ActiveRegion.Zones.N.OnOpenBreadCrumb; close: tap ActiveWorld.ActiveRegion.OnClose)\n";
    for (std::size_t i = 0; i < region.Zones.size(); ++i) {
        const auto& zone = *region.Zones[i];
        out << "  " << i << "  " << title(zone) << " (" << zone.ZoneId.Get() << ")  "
            << (zone.IsLocked.Get() ? "locked" : "unlocked") << marks(zone) << "\n";
    }
}

void renderQuest(std::ostringstream& out, const QuestContext& quest) {
    const std::string at = "ActiveWorld.Quest";
    // After the last step the requirement and the reward are not read; the line points to the
    // quest popup for the prestige.
    if (quest.IsLastStep.Get()) {
        out << "Quests: all done  (prestige: tap " << at << ".OpenQuestPopup)\n";
        return;
    }
    // Progress is already a percentage here, unlike a factory's fraction, so it does not go
    // through percent(). The cast cuts the decimals off: 99.9 shows as 99, and 100 is not shown
    // before it is reached.
    out << "Quest: make " << number(quest.ProductRequirementAmount.Get()) << " " << text(quest.ProductString.Get())
        << " (" << static_cast<int>(quest.Progress.Get()) << "% done), reward "
        << (quest.IsMoneyReward.Get() ? money(quest.MoneyReward.Get()) : text(quest.UnlockName.Get()));
    if (quest.CanClaim.Get()) out << "  complete: claim with tap " << at << ".OnClaim";
    out << "  (where it is made: tap " << at << ".OpenQuestPopup)\n";
}

void renderPrestige(std::ostringstream& out, const QelGameContext& root) {
    const auto& prestige = root.Prestige.Get();
    if (!prestige) return;
    if (!prestige->IsUnlocked.Get()) {
        const std::string why = TapReasons::PrestigeLocked(root);
        // Takes off the reason's own lead-in, up to the colon and the blank after it, because this
        // line has its own. With "Locked: reach zone 3" the colon is at 6 and the text from 8 on
        // is kept. PrestigeLocked has to answer in that form or with an empty text, which prints
        // nothing.
        if (!why.empty()) out << "Prestige: " << why.substr(why.find(':') + 2) << "\n";
        return;
    }
    out << "Prestige: open: income x" << factor(prestige->CurrentMultiplier.Get()) << " now, x"
        << factor(prestige->NewMultiplier.Get()) << " after it, starting with "
        << money(prestige->PrestigeMoneyBonus.Get()) << "  (tap Prestige.OnOpen)\n";
}

// The popups whose models the compact screen writes its own way.
bool renderPopupModel(std::ostringstream& out, const std::string& name, const engine::binding::Context& model) {
    // True tells the caller that the popup is written, false that none of the forms here fits.
    // After the shop's views the choice goes by the model's type and not by the popup's name, so
    // several popups sharing a model type share its text.
    if (ShopView::Render(out, name, model)) return true;
    if (const auto* offline = dynamic_cast<const OfflineContext*>(&model)) {
        out << "    away " << (offline->ElapsedTime.Get().empty() ? std::string("?") : offline->ElapsedTime.Get())
            << ", earned:";
        if (offline->Income.empty()) out << " (nothing yet)";
        for (std::size_t i = 0; i < offline->Income.size(); ++i) {
            const auto& row = *offline->Income[i];
            // The row named Money is written as money with no name behind it; other rows give the
            // amount and then the name, as in "40 Wood".
            out << (i ? "," : "") << " " << (row.Name.Get() == "Money" ? money(row.Amount.Get()) : number(row.Amount.Get()) + " " + row.Name.Get());
        }
        out << "\n    collect: tap Offline.OnNormalIncome (x1), Offline.OnDoubleIncome (x2)";
        if (offline->X3Available.Get()) out << ", Offline.OnTripleIncome (x3)";
        out << "\n";
        return true;
    }
    // A building model that is not opened is not written here and falls through to the tests
    // below. The paths start at the popup's name because this model is reached through the popup
    // and not through the open zone.
    if (const auto* building = dynamic_cast<const BuildingContext*>(&model); building && building->BuildingOpened.Get()) {
        out << "    " << text(building->Title.Get()) << "  (close: tap " << name << ".OnClose; characters: tap " << name
            << ".OpenCharacterSelectionTab)\n";
        if (const auto& manual = building->ManualFactory.Get(); manual && building->HasManualFactory.Get()) {
            out << "    by hand  ";
            renderFactory(out, name + ".ManualFactory", *manual);
        }
        for (std::size_t f = 0; f < building->Factories.size(); ++f) {
            if (!building->Factories[f]) continue;
            out << "    " << f << "  ";
            renderFactory(out, name + ".Factories." + std::to_string(f), *building->Factories[f]);
        }
        return true;
    }
    if (const auto* zone = dynamic_cast<const ZoneContext*>(&model)) {
        // The trading post's popup shows its zone; only the trading post's buttons are its own.
        out << "    " << text(zone->TradepostTitle.Get()) << ": level " << zone->TradepostLevel.Get() << "  sells x"
            << factor(zone->TradepostTotalMultiplier.Get()) << "  next level " << money(zone->TradepostUpgradeCost.Get())
            << (zone->CanUpgradeTradepost.Get() ? " affordable" : " (short of money)") << "  (upgrade: tap " << name
            << ".UpgradeTradepost; close: tap " << name << ".ClosePopups)\n";
        return true;
    }
    return false;
}

}  // namespace

std::string GameScreenView::Render(engine::binding::Context* context) {
    // The cast gives null for a null context as well as for another kind of model, so both end in
    // the empty text.
    auto* root = dynamic_cast<QelGameContext*>(context);
    if (!root) return {};
    const auto world = root->ActiveWorld.Get();
    std::ostringstream out;
    if (!world) {
        // Popups can be open before there is a world, so they are listed even on this nearly empty
        // screen.
        out << "== (no world yet) ==\n";
        ModelView::RenderPopups(out, renderPopupModel);
        return out.str();
    }
    out << "== " << worldName(*world) << (world->IsEventWorld.Get() ? ", event world" : "") << " ==\n";
    // A plus sign is written for zero and gains only, so a negative rate does not get one put in
    // front of it.
    out << "Money " << money(world->Money.Get()) << "  " << (world->MoneyPerSecond.Get() >= 0 ? "+" : "")
        << rate(world->MoneyPerSecond.Get()) << "/s  Premium " << number(world->PremiumAmount.Get());
    // The step is shown only while the tutorial runs; its model being there is not enough.
    if (const auto& tutorial = root->Tutorial.Get(); tutorial && root->IsInTutorial())
        out << "  Tutorial step " << static_cast<int>(tutorial->TutorialStep) << " of "
            << TutorialContext::FinishedStep;
    if (root->Model() && root->Model()->OfflineIncome()) out << "  (offline income pending)";
    out << "\n";

    out << "Breadcrumb:";
    // The number in brackets is what replaces N in the tap path at the end of the line. The first
    // entry is the outermost one written, with no arrow before it.
    if (const auto& bar = root->BreadCrumb.Get(); bar && !bar->BreadCrumbs.empty()) {
        for (std::size_t i = 0; i < bar->BreadCrumbs.size(); ++i)
            out << (i ? " >" : "") << " [" << i << "] " << nodeName(*bar->BreadCrumbs[i]);
        out << "  (tap BreadCrumb.BreadCrumbs.N.OnOpenBreadCrumb)";
    } else {
        out << " -";
    }
    out << "\n";
    if (world->Blackout.Get()) out << "(the map is fading to the next layer)\n";

    // Only the innermost open layer is written. The tests therefore go from the zone outwards, and
    // the world map is what remains when none of the three is set; another order would hide an
    // open zone behind its region.
    if (const auto& zone = world->ActiveZone.Get()) {
        renderZone(out, *zone);
    } else if (const auto& region = world->ActiveRegion.Get()) {
        renderZones(out, *region);
    } else if (const auto& continent = world->ActiveContinent.Get()) {
        renderRegions(out, *continent);
    } else {
        renderContinents(out, *world);
    }
    // The world can hold a quest model before the quest is to be seen, so the display flag decides
    // as well.
    if (const auto& quest = world->Quest.Get(); quest && world->QuestDisplayed.Get()) renderQuest(out, *quest);
    renderPrestige(out, *root);
    if (world->EscapeDisplayed.Get()) out << "(press back again to save and quit)\n";
    ModelView::RenderPopups(out, renderPopupModel);
    out << TutorialGuide::Render(*root);
    return out.str();
}

}  // namespace qel::host
