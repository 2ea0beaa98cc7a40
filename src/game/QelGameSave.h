#pragma once
// The game's save: worlds, currencies, characters, boost timers, tutorial
// step, achievement high-water marks and the last rates. The framework's
// GameSave members come first in the text.
//
// Save objects are held by std::shared_ptr, so their identity survives map
// changes; links between them are raw, non-owning and never written. They are
// null after a load and rebuilt by SaveLinker::Relink, which the game calls
// after a load, after an event world is added or removed, and after prestige.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"
#include "framework/GameSave.h"
#include "game/BonusInformations.h"
#include "game/Character.h"
#include "game/SimulationResult.h"
#include "game/TutorialEnum.h"
#include "game/World.h"

namespace qel {

class QelGameSave : public pryl::GameSave {
public:
    QelGameSave() = default;

    // Every started game has its money entry.
    bool HoldsGame() const override { return !Currencies.empty(); }

    // True for a save older than the quest-table choice; a new game sets false.
    bool LegacyQuest = true;
    engine::OrderedMap<std::string, std::shared_ptr<World>> Worlds;
    // Empty means that no game has been started in this save.
    engine::OrderedMap<std::string, double> Currencies;
    engine::OrderedMap<std::string, std::shared_ptr<Character>> Characters;
    BonusInformations Bonus;
    engine::OrderedMap<std::string, double> GlobalSpeedBoostTimer;
    engine::OrderedMap<std::string, double> GlobalSpeedBoostFactor;
    engine::OrderedMap<std::string, std::int32_t> GlobalSpeedBoostStep;
    std::int32_t TutorialStep = 0;
    TutorialEnum TutorialEnumStep = TutorialEnum::FTUE_INTRODUCTION;
    // The highest tutorial step ever entered: the step gifts and the
    // completion report are paid once, however often a rewind replays them.
    // Older saves lack it; the tutorial starts it at their step.
    std::int32_t TutorialHighestStep = 0;
    engine::OrderedMap<std::string, double> CurrenciesMax;
    std::int32_t MaxProductsOwned = 0;
    std::int32_t MaxBuildingsOwned = 0;
    std::int32_t MaxTransportRoutesOwned = 0;
    double MaxTransportCapacitySum = 0;
    double MaxTradepostMultiplier = 0;
    bool NewUpgradableCharacter = false;
    std::int32_t UpgradeableCharacterCount = 0;
    bool HadFirstPrestigePopup = false;
    std::int32_t PrestigeCount = 0;
    // Null until the first simulation; readers of the rates allow for that.
    std::shared_ptr<qel::SimulationResult> SimulationResult;
};

JSON_FIELDS_DERIVED(QelGameSave, pryl::GameSave, LegacyQuest, Worlds, Currencies, Characters, Bonus,
                    GlobalSpeedBoostTimer, GlobalSpeedBoostFactor, GlobalSpeedBoostStep, TutorialStep,
                    TutorialEnumStep, TutorialHighestStep, CurrenciesMax, MaxProductsOwned, MaxBuildingsOwned,
                    MaxTransportRoutesOwned, MaxTransportCapacitySum, MaxTradepostMultiplier,
                    NewUpgradableCharacter, UpgradeableCharacterCount, HadFirstPrestigePopup, PrestigeCount,
                    SimulationResult)

}  // namespace qel
