/*
 * Puts the game's main component on the start-up harness and steps it until loading is done.
 * Data() and Root() look up their objects on each call, so Start() has to succeed before tests
 * rely on them.
 */
#include "support/RunningQelGame.h"

#include <memory>

#include <gtest/gtest.h>

#include "framework/AppManagers.h"
#include "framework/EventManager.h"
#include "game/screens/QelGameContext.h"
#include "widgets/PopupViewHost.h"

namespace testsupport {

RunningQelGame::RunningQelGame() {
    H.Configuration = std::make_unique<pryl::Constants>();
    Main = &H.App.AddComponent<qel::QelMain>();
    Main->SetPopupManager(&H.Popups);
    pryl::PopupViewHost::AddPopup(H.Popups, {.Name = "OfflinePopup", .Path = "Offline", .TickModel = false});
}

// The promotion hook is static and would otherwise outlive this game.
RunningQelGame::~RunningQelGame() { pryl::EventManager::CurrentPromotionWithProperty() = nullptr; }

bool RunningQelGame::Start() {
    return H.StepUntil([this] { return Main->LoadingState() == pryl::GameLoadingState::RUNNING; }, 900);
}

pryl::TransactionEngine& RunningQelGame::Data() { return *pryl::AppTransactions(); }

qel::display::QelGameContext* RunningQelGame::Root() const {
    return Main ? dynamic_cast<qel::display::QelGameContext*>(Main->GameContext().get()) : nullptr;
}

// The engine takes a change, not a target, so the difference is applied: going from -100 to 500
// passes 600.
void RunningQelGame::SetItem(const std::string& item, int amount) {
    const int now = Data().GetItemAmount(item);
    EXPECT_TRUE(Data().changeItemAmount(item, amount - now, 0)) << item << " to " << amount;
}

}  // namespace testsupport
