#pragma once
// The first-time tutorial: a fixed, linear run of 31 steps (TutorialEnum, 0 to
// 30; 30 is finished) and the panel that shows the step's hint (a text key at
// the top or the bottom, an optional guide character, an OK button on the
// steps that only explain, an input blocker).
//
// The tutorial never advances by itself: the screens on which the player does
// what the step asks call NextTutorialStep or SetTutorialStep, the OK button
// ends the explaining ("hard") steps, and many screens read TutorialStep to
// lock features or point at a control. Every change is mirrored into the
// save (TutorialStep and TutorialEnumStep), so an interrupted tutorial
// resumes; a step that cannot resume mid-action is repaired when the
// tutorial is built: 12 or 13 -> 11, 16 -> 15, 5 -> 4, 23 -> 22, 24 -> 22
// while the tutorial's pack is still owned (its roll was undone) and -> 25
// once it is opened, 26 -> 25.
//
// Guards worth knowing:
// - The step gifts (1000 "Money" on entering 12, 22000 on entering 18) and
//   the completion report are given once per save: the save keeps the
//   highest step ever entered (TutorialHighestStep), and only a step above
//   it pays. The rewinds of the other screens replay steps without paying
//   again.
// - Steps stay within 0..30: a jump outside is taken back into that range
//   with a warning, every per-step lookup is bounded, and 30 is final for
//   NextTutorialStep and PreviousTutorialStep.
// - PreviousTutorialStep acts only where the panel offers it (CanGoBack).
//
// Made first by the root's Init (a prestige or save switch makes a new one,
// which reads the save again) and ticked by the root after the active world.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/OrderedMap.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/TutorialEnum.h"
#include "game/screens/ItemFeedbackContext.h"

namespace qel {
class QelGameSave;
}

namespace qel::display {

class QelGameContext;

class TutorialContext : public pryl::UpdatedContext {
public:
    static constexpr int FinishedStep = static_cast<int>(TutorialEnum::FTUE_FINISHED);
    static constexpr int StepCount = FinishedStep + 1;
    // The pack the tutorial hands out at step 23.
    static constexpr const char* TutorialPack = "TutorialCharacterPack";

    // Takes the step from the root's save and repairs it.
    explicit TutorialContext(QelGameContext* parentContext);

    // The current step. Other screens read it directly.
    TutorialEnum TutorialStep = TutorialEnum::FTUE_INTRODUCTION;

    // ---- bound, refreshed by Update unless noted --------------------------------------
    engine::binding::Property<std::string> TutorialText{this, "TutorialText"};
    engine::binding::Property<bool> TutorialDisplayed{this, "TutorialDisplayed", false};
    engine::binding::Property<bool> ManualStep{this, "ManualStep", false};
    engine::binding::Property<bool> DisplayBlocker{this, "DisplayBlocker", false};
    engine::binding::Property<bool> DisplayTop{this, "DisplayTop", false};
    engine::binding::Property<bool> DisplayBot{this, "DisplayBot", false};
    engine::binding::Property<bool> DisplayCharacter{this, "DisplayCharacter", false};
    engine::binding::Property<std::string> NextStepText{this, "NextStepText"};
    engine::binding::Property<bool> CanGoBack{this, "CanGoBack", false};
    engine::binding::Property<int> CurrentStep{this, "CurrentStep", 0};
    engine::binding::Property<int> MaxStep{this, "MaxStep", 0};
    engine::binding::Property<bool> TutorialOverviewDisplayed{this, "TutorialOverviewDisplayed", false};
    engine::binding::Property<std::string> TutorialOverviewTask{this, "TutorialOverviewTask"};
    engine::binding::Property<bool> ContainsReward{this, "ContainsReward", false};
    engine::binding::Property<std::string> RewardText{this, "RewardText"};
    // Set on entering step 22 (the inventory button's fly-in); never cleared here.
    engine::binding::Property<std::shared_ptr<ItemFeedbackContext>> FakeFeedback{this, "FakeFeedback"};
    // Never set.
    engine::binding::Property<bool> CanBoost{this, "CanBoost", false};
    engine::binding::Property<bool> SoundOn{this, "SoundOn", false};

    engine::binding::Command NextTutorialStepCommand{this, "NextTutorialStep", [this] { NextTutorialStep(); }};
    engine::binding::Command PreviousTutorialStepCommand{this, "PreviousTutorialStep",
                                                         [this] { PreviousTutorialStep(); }};
    engine::binding::Command ToggleSoundCommand{this, "ToggleSound", [this] { ToggleSound(); }};

    // Step -> reward text. No step carries a reward: nothing fills it.
    engine::OrderedMap<int, std::string> tutorialRewards;

    // The OK button and the screens' "done": the next step, with its events;
    // 14 is passed over (13 goes to 15, both tracked). Nothing at 30.
    void NextTutorialStep();
    // Jumps to the step (kept within 0..30), here and in the save; runs the
    // step's side effects (the gifts once per save, the fake feedback at 22,
    // the completion report once); with `track` sends "TutorialStep<n>" and
    // the step's name.
    void SetTutorialStep(TutorialEnum step, bool track);
    // The back command: one step back where the panel offers it (CanGoBack);
    // nothing at 0 or 30.
    void PreviousTutorialStep();
    // The panel's sound button: music, then sound, on the root's options.
    void ToggleSound();
    void Update(float elapsed) override;

    // ---- the step table (the same on every run) ---------------------------------------
    // The step's hint key; empty for no hint or a step outside the table.
    static const std::string& TextKey(int step);
    // Where the hint shows: a world, region or zone id, a popup name,
    // "everywhere", or empty.
    static const std::string& DisplayedIn(int step);
    // The task of the progress overview; null for none.
    static const std::string* ProgressText(int step);
    // The panel's OK button ends the step.
    static bool IsHardStep(int step);
    static bool ShowsBlocker(int step);
    static bool IsTopPosition(int step);
    static bool ShowsCharacter(int step);

    static bool IsFinished(const QelGameSave& save);

private:
    QelGameSave* save() const;
    void repairAtLoad();
    void enter(int step);
    void updateDisplayed();

    QelGameContext* parentContext;
};

}  // namespace qel::display
