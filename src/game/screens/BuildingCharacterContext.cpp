/*
 * Drives one character card offered for a building or route. Update copies the character's boost,
 * work and cooldown state into bound properties and derives the tutorial highlights from the saved
 * step. Assign, Unassign and ActivateBoost act on the character itself; the first two then have
 * the parent rebuild its cards, while Assign and ActivateBoost may first move the tutorial on.
 */
#include "game/screens/BuildingCharacterContext.h"

#include "framework/LocaHelper.h"
#include "framework/TextFormat.h"
#include "game/Character.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/screens/CharacterSelectionContext.h"
#include "game/screens/WorldMapRoot.h"
#include "game/screens/TutorialContext.h"

namespace qel::display {

namespace {

constexpr const char* WorkingColor = "<color=#9CC733>";
constexpr const char* IdleColor = "<color=#FA2227>";

// A given root decides alone: if it has no game model the result is null, with no fallback to the
// current game. The pointer does not own the save.
QelGameSave* save(WorldMapRoot* root) {
    QelGame* game = root ? root->GameModel() : QelGame::Instance();
    return game ? game->SaveData().get() : nullptr;
}

// No save counts as a finished tutorial, so the checks against FinishedStep below do not try to
// advance it.
int tutorialStep(WorldMapRoot* root) {
    const auto* s = save(root);
    return s ? static_cast<int>(s->TutorialEnumStep) : TutorialContext::FinishedStep;
}

// Through the tutorial when there is one (it mirrors the save), else the save.
void setTutorialStep(WorldMapRoot* root, TutorialEnum step) {
    if (auto* tutorial = root ? root->TutorialScreen() : nullptr) {
        tutorial->SetTutorialStep(step, true);
    } else if (auto* s = save(root)) {
        // The save holds the step both as enum and as number; they are written together to stay
        // equal.
        s->TutorialEnumStep = step;
        s->TutorialStep = static_cast<int>(step);
    }
}

std::string timeText(double seconds) {
    return pryl::LocaHelper::AsTimeString(static_cast<float>(seconds), true, false, false);
}

}  // namespace

// The base is told to defer its update, and the constructor runs it by hand: first the base part,
// so EffectAmount can be read for EffectWithTime, then the full Update, which needs the two
// coloured state words prepared above.
BuildingCharacterContext::BuildingCharacterContext(const std::string& characterName, Building* targetBuilding,
                                                   TransportRoute* targetRoute,
                                                   CharacterSelectionContext* parentContext)
    : CharacterBase(characterName, DeferUpdate{}, parentContext ? parentContext->Root() : nullptr),
      targetBuilding(targetBuilding),
      targetRoute(targetRoute),
      parentContext(parentContext),
      workingWithColor(WorkingColor + pryl::LocaHelper::TranslateOrKey("CharacterSelectionStateWorking")),
      idleWithColor(IdleColor + pryl::LocaHelper::TranslateOrKey("CharacterSelectionStateIdle")) {
    // The effect as the ability gives it, for the ability's whole run.
    CharacterBase::Update(0);
    EffectWithTime = pryl::TextFormat::Format(
        "<b>{0:P}</b> {1}", {EffectAmount.Get(), timeText(Definitions::CHARACTER_ABILITY_TIME)});
    Update(0);
}

void BuildingCharacterContext::Update(float elapsed) {
    CharacterBase::Update(elapsed);
    // Without a character the properties below keep their previous values.
    if (!character) return;
    const Character& c = *character;
    BoostActive = c.BoostActive;
    BoostTimer = timeText(c.ActiveBoostTimer);
    IsWorking = c.IsWorking();

    const auto workplace = c.GetWorkplaceLoca();
    const std::string where = workplace ? pryl::LocaHelper::TranslateOrKey(*workplace) : std::string();
    WorksIn = pryl::LocaHelper::TranslateOrKey("CharacterSelectionWorksIn") + " " + where;
    CurrentState = pryl::LocaHelper::TranslateOrKey("CharacterSelectionState") + " " +
                   (IsWorking.Get() ? workingWithColor : idleWithColor);

    HasCooldown = c.BoostCooldownTimer > 0;
    // Written only while a cooldown runs, so the old text remains afterwards and HasCooldown tells
    // whether it applies.
    if (HasCooldown.Get())
        CooldownTimer = timeText(c.BoostCooldownTimer) + pryl::LocaHelper::TranslateOrKey("CharacterSelectionCooldown");
    CanBoost = !BoostActive.Get() && !HasCooldown.Get();

    const bool tutorialCharacter = c.CharacterId == TutorialCharacter;
    const int step = tutorialStep(Root());
    // Each highlight needs the tutorial character and exactly its own step, so at most one of the
    // two is on.
    TutorialAssignHighlighted = tutorialCharacter && step == static_cast<int>(TutorialEnum::FTUE_ASSIGN_CHARACTER2);
    TutorialEffectHighlighted = tutorialCharacter && step == static_cast<int>(TutorialEnum::FTUE_USE_ABILITY);
}

// Refreshes the base part only; boost, work and tutorial properties wait for the next Update.
void BuildingCharacterContext::CharacterRefresh() { CharacterBase::Update(0); }

void BuildingCharacterContext::Assign() {
    if (!character) return;
    if (tutorialStep(Root()) < TutorialContext::FinishedStep && character->CharacterId == TutorialCharacter)
        setTutorialStep(Root(), TutorialEnum::FTUE_USE_ABILITY);
    character->Assign(targetBuilding, targetRoute);
    // Rebuilds every card, this one too: nothing of this card is used after it.
    if (parentContext) parentContext->RefreshCharacters();
}

void BuildingCharacterContext::Unassign() {
    if (!character) return;
    character->Unassign();
    // Comes last for the same reason as in Assign: the rebuild may drop this card.
    if (parentContext) parentContext->RefreshCharacters();
}

// Does not rebuild the cards; the next Update picks up the character's new boost state.
void BuildingCharacterContext::ActivateBoost() {
    if (!character) return;
    if (tutorialStep(Root()) < TutorialContext::FinishedStep && character->CharacterId == TutorialCharacter)
        setTutorialStep(Root(), TutorialEnum::FTUE_ABILITY_EXPLAINATION);
    character->ActivateBoost();
}

}  // namespace qel::display
