#include "GameScreenView.h"

#include <sstream>

#include "engine/Localization.h"
#include "engine/binding/Inspector.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "game/QelGame.h"
#include "game/screens/BreadCrumbContext.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/OfflineContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/RegionContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/ZoneContext.h"
#include "widgets/PopupViewHost.h"

namespace qel::host {

namespace {

using namespace qel::display;
using pryl::LocaHelper;

std::string title(const MapInteractableContext& node) {
    const std::string& key = node.Title.Get();
    if (key.empty()) return node.ObjectId.value_or("?");
    return engine::Localization::Instance().Translate(key).value_or(key);
}

std::string money(double value) {
    return LocaHelper::AsExponentialString(value, true, LocaHelper::ExponentSystem::generic, false, 2, 0, true, false);
}

// Rates are small numbers: a tenth of a coin matters.
std::string rate(double value) {
    return LocaHelper::AsExponentialString(value, true, LocaHelper::ExponentSystem::generic, false, 2, 0, false, false);
}

std::string number(double value) {
    return LocaHelper::AsExponentialString(value, false, LocaHelper::ExponentSystem::generic, false, 2, 0, true, false);
}

std::string worldName(const WorldContext& world) { return title(world) + " (" + world.WorldId.Get() + ")"; }

std::string nodeName(const MapInteractableContext& node) {
    if (const auto* world = dynamic_cast<const WorldContext*>(&node)) return title(*world);
    return title(node);
}

std::string marks(const MapInteractableContext& node) {
    std::string text;
    if (node.HasNewContent.Get()) text += "  new";
    if (node.HasQuestItem.Get()) text += "  quest";
    if (node.HasBreadCrumbHighlight.Get() || node.HasTutorialHighlight.Get()) text += "  <- tutorial";
    return text;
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
                out << (r ? "," : "") << " " << title(region) << " " << (region.Unlocked.Get() ? "unlocked" : "locked");
            }
        }
        out << "\n";
    }
}

void renderRegions(std::ostringstream& out, const ContinentContext& continent) {
    out << "Continent " << title(continent) << " (" << continent.ContinentId()
        << "): regions (tap ActiveWorld.ActiveContinent.Regions.N.OnOpenBreadCrumb)\n";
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

// A popup's model in one or two lines: its texts, then its commands.
void renderPopupModel(std::ostringstream& out, const std::string& name, const engine::binding::Context& model) {
    if (const auto* offline = dynamic_cast<const OfflineContext*>(&model)) {
        out << "    away " << (offline->ElapsedTime.Get().empty() ? std::string("?") : offline->ElapsedTime.Get())
            << ", earned:";
        if (offline->Income.empty()) out << " (nothing yet)";
        for (std::size_t i = 0; i < offline->Income.size(); ++i) {
            const auto& row = *offline->Income[i];
            out << (i ? "," : "") << " " << (row.Name.Get() == "Money" ? money(row.Amount.Get()) : number(row.Amount.Get()) + " " + row.Name.Get());
        }
        out << "\n    collect: tap Offline.OnNormalIncome (x1), Offline.OnDoubleIncome (x2)";
        if (offline->X3Available.Get()) out << ", Offline.OnTripleIncome (x3)";
        out << "\n";
        return;
    }
    const engine::Json tree = engine::binding::InspectContext(&model, 1);
    std::string texts, commands;
    for (const auto& [key, value] : tree.items()) {
        if (key == "$type") continue;
        if (value.is_string() && value.get_ref<const std::string&>() == "<command>") {
            commands += (commands.empty() ? "" : ", ") + name + "." + key;
        } else if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
            const std::string& text = value.get_ref<const std::string&>();
            texts += (texts.empty() ? "" : "  ") + key + ": " +
                     engine::Localization::Instance().Translate(text).value_or(text);
        }
    }
    if (!texts.empty()) out << "    " << texts << "\n";
    if (!commands.empty()) out << "    tap " << commands << "\n";
}

void renderPopups(std::ostringstream& out) {
    std::ostringstream lines;
    int count = 0;
    for (const auto* manager : pryl::PopupManager::LiveManagers()) {
        for (const auto& shown : pryl::PopupViewHost::Shown(*manager)) {
            ++count;
            lines << "  " << shown.Name << (shown.OnTop ? " (top)" : "") << "\n";
            if (shown.Context) renderPopupModel(lines, shown.Name, *shown.Context);
        }
    }
    if (count == 0) {
        out << "Popups: none\n";
        return;
    }
    out << "Popups:\n" << lines.str();
}

}  // namespace

std::string GameScreenView::Render(engine::binding::Context* context) {
    auto* root = dynamic_cast<QelGameContext*>(context);
    if (!root) return {};
    const auto world = root->ActiveWorld.Get();
    std::ostringstream out;
    if (!world) {
        out << "== (no world yet) ==\n";
        renderPopups(out);
        return out.str();
    }
    out << "== " << worldName(*world) << (world->IsEventWorld.Get() ? ", event world" : "") << " ==\n";
    out << "Money " << money(world->Money.Get()) << "  " << (world->MoneyPerSecond.Get() >= 0 ? "+" : "")
        << rate(world->MoneyPerSecond.Get()) << "/s  Premium " << number(world->PremiumAmount.Get());
    if (const auto& tutorial = root->Tutorial.Get(); tutorial && root->IsInTutorial())
        out << "  Tutorial step " << static_cast<int>(tutorial->TutorialStep) << " of "
            << TutorialContext::FinishedStep;
    if (root->Model() && root->Model()->OfflineIncome()) out << "  (offline income pending)";
    out << "\n";

    out << "Breadcrumb:";
    if (const auto& bar = root->BreadCrumb.Get(); bar && !bar->BreadCrumbs.empty()) {
        for (std::size_t i = 0; i < bar->BreadCrumbs.size(); ++i)
            out << (i ? " >" : "") << " [" << i << "] " << nodeName(*bar->BreadCrumbs[i]);
        out << "  (tap BreadCrumb.BreadCrumbs.N.OnOpenBreadCrumb)";
    } else {
        out << " -";
    }
    out << "\n";
    if (world->Blackout.Get()) out << "(the map is fading to the next layer)\n";

    if (const auto& zone = world->ActiveZone.Get()) {
        out << "Zone " << title(*zone) << " (" << zone->ZoneId.Get() << ")  "
            << (zone->IsLocked.Get() ? "locked" : "unlocked") << "  (close: tap ActiveWorld.ActiveZone.OnClose)\n";
    } else if (const auto& region = world->ActiveRegion.Get()) {
        renderZones(out, *region);
    } else if (const auto& continent = world->ActiveContinent.Get()) {
        renderRegions(out, *continent);
    } else {
        renderContinents(out, *world);
    }
    if (world->EscapeDisplayed.Get()) out << "(press back again to save and quit)\n";
    renderPopups(out);
    return out.str();
}

}  // namespace qel::host
