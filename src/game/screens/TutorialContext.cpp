#include "game/screens/TutorialContext.h"

#include <string>

#include "engine/Json.h"
#include "framework/CalcUtils.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/QelGameContext.h"
#include "platform/Tracking.h"

namespace qel::display {

TutorialContext::TutorialContext(QelGameContext* root) : root(root) {
    if (auto* s = save()) TutorialStep = s->TutorialEnumStep;
}

QelGameSave* TutorialContext::save() const {
    auto* game = root ? root->Model() : nullptr;
    return game ? game->SaveData().get() : nullptr;
}

bool TutorialContext::IsFinished(const QelGameSave& save) {
    return static_cast<int>(save.TutorialEnumStep) >= FinishedStep;
}

void TutorialContext::NextTutorialStep() {
    int step = static_cast<int>(TutorialStep);
    if (step >= FinishedStep) return;
    SetTutorialStep(static_cast<TutorialEnum>(step + 1), true);
    if (TutorialStep == TutorialEnum::FTUE_CLOSE_TRANSPORT)
        SetTutorialStep(TutorialEnum::FTUE_OPEN_STORAGE, true);
}

void TutorialContext::SetTutorialStep(TutorialEnum step, bool track) {
    const bool entered = step != TutorialStep;
    TutorialStep = step;
    auto* s = save();
    if (s) {
        s->TutorialStep = static_cast<int>(step);
        s->TutorialEnumStep = step;
        if (entered && step == TutorialEnum::FTUE_UPGRADE_TRANSPORT) pryl::CalcUtils::AddValue(s->Currencies, std::string("Money"), 1000.0);
        if (entered && step == TutorialEnum::FTUE_UPGRADE_TRADEPOST) pryl::CalcUtils::AddValue(s->Currencies, std::string("Money"), 22000.0);
    }
    if (track) {
        pryl::Tracking::TrackEvent("TutorialStep" + std::to_string(static_cast<int>(step)));
        pryl::Tracking::TrackEvent(engine::EnumName(step));
    }
}

void TutorialContext::Update(float) {}

}  // namespace qel::display
