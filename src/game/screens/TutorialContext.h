#pragma once
// The first-time tutorial's step, kept in step with the save's TutorialStep
// and TutorialEnumStep, and the step gifts the early purchases rest on
// (1000 coins on entering FTUE_UPGRADE_TRANSPORT, 22000 on entering
// FTUE_UPGRADE_TRADEPOST).
//
// Least form: the step tables (texts, display places, highlights, step
// rewards) come with the tutorial screens; until then nothing is displayed
// and a step always leads to the next one.
//
// Features gate on the step with fixed numbers: see FinishedStep and the
// shop holder's gates.
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/TutorialEnum.h"

namespace qel {
class QelGameSave;
}

namespace qel::display {

class QelGameContext;

class TutorialContext : public pryl::UpdatedContext {
public:
    static constexpr int FinishedStep = static_cast<int>(TutorialEnum::FTUE_FINISHED);

    // Takes the step from the root's save.
    explicit TutorialContext(QelGameContext* root);

    // The current step (0 to 30; 30 is finished).
    TutorialEnum TutorialStep = TutorialEnum::FTUE_INTRODUCTION;

    // The tutorial box is shown.
    engine::binding::Property<bool> TutorialDisplayed{this, "TutorialDisplayed", false};

    // The next step, with analytics; FTUE_CLOSE_TRANSPORT is passed over (13
    // goes to 15). Nothing once the tutorial is finished.
    void NextTutorialStep();
    // Sets the step here and in the save, whatever the direction; gives the
    // gift of the step entered; with `track` sends "TutorialStep<n>" and the
    // step's name.
    void SetTutorialStep(TutorialEnum step, bool track);
    void Update(float elapsed) override;

    static bool IsFinished(const QelGameSave& save);

private:
    QelGameSave* save() const;

    QelGameContext* root;
};

}  // namespace qel::display
