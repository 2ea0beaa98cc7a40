/*
 * Fills a rung with its factor and duration text, and formats the duration again from the stored
 * number whenever the language changes.
 */
#include "game/screens/GlobalSpeedBoostArrowContext.h"

#include <utility>

#include "engine/Localization.h"
#include "framework/LocaHelper.h"
#include "game/screens/GlobalSpeedBoostContext.h"

namespace qel::display {

GlobalSpeedBoostArrowContext::GlobalSpeedBoostArrowContext(GlobalSpeedBoostContext* globalSpeedBoost,
                                                           std::string boostFactor, float boostTime)
    : boostTime(boostTime) {
    GlobalSpeedBoost = globalSpeedBoost;
    BoostFactor = std::move(boostFactor);
    SetBoostTimeText();
    // The text is set once before this, because the handler runs only on a later change.
    languageConnection = engine::Localization::Instance().LanguageChanged.Connect([this] { SetBoostTimeText(); });
}

void GlobalSpeedBoostArrowContext::SetBoostTimeText() {
    BoostTime = pryl::LocaHelper::AsTimeString(boostTime, true, false, false);
}

}  // namespace qel::display
