#pragma once
// The quest bar of one world and the model of its two popups: "QuestPopup"
// (the completed quest with its claim button) and "QuestInformationPopup"
// (where the product is made, with a button that goes there).
//
// Each tick reads the world's current step from the game model's unlock
// manager (a prestige or a save switch replaces the manager, so none is
// kept): the product and its progress, the reward (money, or the region,
// zone or building that claiming unlocks, with its icon) and whether it can
// be claimed. With the remote flag "UseQuestCompletionAnim" a completion
// opens "QuestPopup" by itself, but never while the tutorial speaks: it waits
// until the step is past 7 and the panel is hidden, and comes once. During
// the tutorial the progress is reported in tens ("QuestProgress_<name>_<r>").
//
// Choices worth knowing:
// - A money step has no map node to unlock; its bar still refreshes (coin
//   icon, formatted reward) and it can be claimed. Only an unlock step whose
//   target the world lacks keeps its reward texts as they were.
// - OnClaim claims only what the unlock manager says is claimable now, so a
//   stale claim button (a tap before the next tick) neither reports a quest
//   nor moves the tutorial.
// - The information popup's "go there" target is searched in every region
//   of the active world (continents with several regions too), and held
//   weakly: a zone of a world map the root has since dropped is not opened.
//
// Made by its world map (WorldContext), which ticks it while the bar shows.
// Reaches the root screen model its world hands it: popups, tutorial, the
// world maps, the prestige model. Held by std::shared_ptr.
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/UnlockStepDefinition.h"
#include "game/screens/StringContext.h"

namespace pryl {
class PopupManager;
}

namespace qel {
class UnlockManager;
}

namespace qel::display {

class WorldMapRoot;
class ZoneContext;

class QuestContext : public pryl::UpdatedContext, public std::enable_shared_from_this<QuestContext> {
public:
    static constexpr const char* QuestPopupName = "QuestPopup";
    static constexpr const char* InformationPopupName = "QuestInformationPopup";
    static constexpr const char* OfflinePopupName = "OfflinePopup";
    static constexpr const char* RegionRewardImage = "UI-region_icon";
    static constexpr const char* MoneyRewardImage = "UI-Coins_Icon";
    static constexpr const char* CompletionAnimKey = "UseQuestCompletionAnim";
    static constexpr const char* MainWorld = "World0";

    // The unlock manager argument is not kept (see above).
    // root: the root of the world map that makes it; may be null.
    QuestContext(WorldMapRoot* root, UnlockManager* unlockManager, std::string worldId);

    engine::binding::Property<bool> IsLastStep{this, "IsLastStep", false};
    engine::binding::Property<bool> IsMoneyReward{this, "IsMoneyReward", false};
    engine::binding::Property<bool> IsUnlockReward{this, "IsUnlockReward", false};
    // Bound as "ProductId"; read through ProductId().
    engine::binding::Property<std::string> productId{this, "ProductId"};
    engine::binding::Property<std::string> ProductImage{this, "ProductImage"};
    engine::binding::Property<std::string> ProductString{this, "ProductString"};
    engine::binding::Property<double> ProductRequirementAmount{this, "ProductRequirementAmount", 0.0};
    // Percent of the amount made, at most 100.
    engine::binding::Property<double> Progress{this, "Progress", 0.0};
    engine::binding::Property<double> MoneyReward{this, "MoneyReward", 0.0};
    engine::binding::Property<std::string> UnlockName{this, "UnlockName"};
    engine::binding::Property<std::string> QuestRewardImage{this, "QuestRewardImage"};
    engine::binding::Property<bool> CanClaim{this, "CanClaim", false};
    engine::binding::Property<bool> UseQuestCompletionAnim{this, "UseQuestCompletionAnim", false};
    engine::binding::Property<bool> UseQuestCompletionButton{this, "UseQuestCompletionButton", true};
    engine::binding::Property<bool> IsHighlighted{this, "IsHighlighted", false};
    // Rows of the information popup: region id, zone name, building name.
    engine::binding::Collection<std::shared_ptr<StringContext>> Path{this, "Path"};
    engine::binding::Property<std::string> ProductionLocation{this, "ProductionLocation"};
    engine::binding::Property<std::string> PathString{this, "PathString"};

    engine::binding::Command OnClaimCommand{this, "OnClaim", [this] { OnClaim(); }};
    engine::binding::Command OpenQuestPopupCommand{this, "OpenQuestPopup", [this] { OpenQuestPopup(); }};
    engine::binding::Command OnOpenTargetZoneCommand{this, "OnOpenTargetZone", [this] { OnOpenTargetZone(); }};
    engine::binding::Command CloseQuestPopupCommand{this, "CloseQuestPopup", [this] { CloseQuestPopup(); }};

    // The product the current step asks for; none without one.
    std::optional<std::string> ProductId() const;
    const std::string& WorldId() const { return worldId; }
    // What claiming the step unlocks or leads to, as of the last tick.
    const std::string& UnlockId() const { return unlockId; }
    // The zone the information popup leads to; null when none was found (or
    // its world map is gone).
    std::shared_ptr<ZoneContext> TargetZone() const { return targetZone.lock(); }

    void Update(float elapsed) override;
    // Claims the step (money or unlock), marks what it unlocked as new on
    // every world map and refreshes them, moves the tutorial, closes popups.
    void OnClaim();
    // The information popup; at the last step the prestige popup (or, in an
    // event world, the event information).
    void OpenQuestPopup();
    // Closes the information popup and opens the zone that makes the product.
    void OnOpenTargetZone();
    void CloseQuestPopup();

    void tutorialUpdate();
    // The information popup's rows, from where the product is made.
    void BuildPath();
    // v / 10 rounded half to even, times 10: 25 -> 20, 35 -> 40.
    static double roundOffTens(double value);

private:
    UnlockManager* unlocks() const;
    pryl::PopupManager* popups() const;
    int tutorialStep() const;
    bool tutorialPanelDisplayed() const;
    bool inTutorial() const;
    bool isEventWorld() const;
    void rewardTexts();

    WorldMapRoot* root;
    std::string worldId;
    UnlockStepDefinition def;
    std::string unlockId;
    bool lastCanClaim = false;
    double lastPercentage = 0;
    std::string targetZoneName;
    std::weak_ptr<ZoneContext> targetZone;
};

}  // namespace qel::display
