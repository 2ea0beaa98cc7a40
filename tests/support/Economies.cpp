/*
 * Opens a game at one of two stages of play and lets it settle.
 */
#include "support/Economies.h"

#include "game/QelBonusManager.h"

namespace testsupport {

const char* EconomyName(Economy economy) { return economy == Economy::MidGame ? "mid-game" : "full unlock"; }

void OpenEconomy(GameHarness& h, Economy economy) {
    h.StartNewGame();
    if (economy == Economy::MidGame) {
        h.UnlockEverything(5, 8, 2, "World0", 1);
        h.CloseAllBut("World0_Region0");
    } else {
        h.UnlockEverything();
    }
    // 180 frames of 10 s make 1800 s, the 30 minutes of play.
    for (int i = 0; i < 180; ++i) h.Game->Update(10.0f);
}

void RestartMoneyGoals(GameHarness& h) {
    h.Save->Currencies.Set("Money", 0.0);
    // The maximum is cleared too, as resetting the balance alone would keep the old peak.
    h.Save->CurrenciesMax.Set("Money", 0.0);
}

}  // namespace testsupport
