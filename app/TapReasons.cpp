#include "TapReasons.h"

#include <optional>

#include "TutorialGuide.h"
#include "engine/Json.h"
#include "engine/Numerics.h"
#include "engine/binding/Context.h"
#include "engine/binding/Inspector.h"
#include "framework/LocaHelper.h"
#include "game/PrestigeManager.h"
#include "game/QelGame.h"
#include "game/screens/PrestigeContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/QuestContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"

namespace qel::host {

namespace {

using engine::Json;

std::string priceText(double value) {
    return pryl::LocaHelper::AsExponentialString(value, true, pryl::LocaHelper::ExponentSystem::generic, false, 2, 0,
                                                 true, false);
}

bool flag(const Json& model, const char* key, bool fallback) {
    const auto it = model.find(key);
    return it != model.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::optional<double> number(const Json& model, const char* key) {
    const auto it = model.find(key);
    return it != model.end() && it->is_number() ? std::optional<double>(it->get<double>()) : std::nullopt;
}

// The purchase the command makes, when the owner says it cannot be afforded.
std::string tooExpensive(const display::QelGameContext& root, const Json& model, const char* can, const char* cost) {
    if (flag(model, can, true)) return "";
    const auto price = number(model, cost);
    const auto& world = root.ActiveWorld.Get();
    std::string text = "too expensive";
    if (price) text += ": it costs " + priceText(*price);
    if (world) text += ", you have " + priceText(world->Money.Get());
    return text;
}

}  // namespace

std::string TapReasons::PrestigeLocked(const display::QelGameContext& root) {
    std::string why;
    auto add = [&why](const std::string& reason) { why += (why.empty() ? "" : "; ") + reason; };
    if (const auto& world = root.ActiveWorld.Get(); world && world->IsEventWorld.Get()) add("not in the event world");
    if (root.IsInTutorial()) {
        const auto& tutorial = root.Tutorial.Get();
        add("the tutorial is not finished" +
            (tutorial ? " (step " + std::to_string(static_cast<int>(tutorial->TutorialStep)) + " of " +
                            std::to_string(display::TutorialContext::FinishedStep) + ")"
                      : std::string()));
    }
    const auto* game = QelGame::Instance();
    if (const auto* prestige = game ? game->PrestigeManager() : nullptr; prestige && !prestige->CanPrestige())
        add(std::to_string(prestige->UnlockedBuildingCount()) + " of " +
            std::to_string(PrestigeManager::MinUnlockedBuildings) + " buildings open");
    return why.empty() ? "" : "prestige is locked: " + why;
}

std::string TapReasons::Why(const display::QelGameContext& root, const engine::binding::Context& owner,
                            const std::string& command, const std::string& path) {
    if (dynamic_cast<const display::PrestigeContext*>(&owner)) return PrestigeLocked(root);
    if (const auto* quest = dynamic_cast<const display::QuestContext*>(&owner)) {
        if (command == "OpenQuestPopup" && quest->IsLastStep.Get()) return PrestigeLocked(root);
        if (command == "OnClaim" && !quest->CanClaim.Get())
            return "the quest is not complete: " + std::to_string(static_cast<int>(quest->Progress.Get())) + "% of " +
                   engine::num::FormatInvariant(quest->ProductRequirementAmount.Get());
    }
    const Json model = engine::binding::InspectContext(&owner, 1);
    std::string why;
    if (flag(model, "IsLocked", false)) why = "it is locked (the quests unlock it)";
    else if (command == "Upgrade") why = tooExpensive(root, model, "CanUpgrade", "UpgradeCost");
    else if (command == "UpgradeTradepost") why = tooExpensive(root, model, "CanUpgradeTradepost", "TradepostUpgradeCost");
    else if (command == "StartManual")
        why = flag(model, "CanStartManual", false)
                  ? "the work starts with the next frame (wait to see it)"
                  : "a tap speeds up the running work (" +
                        std::to_string(static_cast<int>(number(model, "Progress").value_or(0) * 100)) + "% done)";
    if (!why.empty()) return why;
    // The tutorial lets only its own taps act.
    const std::string next = TutorialGuide::NextTap(root);
    if (!next.empty() && next.find(path) == std::string::npos)
        return "the tutorial (step " + std::to_string(static_cast<int>(root.Tutorial.Get()->TutorialStep)) +
               ") asks for: " + next;
    return "";
}

std::string TapReasons::AfterTap(const std::vector<std::string>& changedPaths) {
    for (const auto& path : changedPaths)
        if (path == "ActiveWorld.Blackout") return "the map fades to the next layer: wait 0.5 to see it";
    return "";
}

}  // namespace qel::host
