/*
 * Shows how long a timewarp is and what it earns per world, and moves the game forward when one is
 * used. The length comes from the transaction's definition: the row reads it once at construction,
 * and UseTimewarp reads it again from the id. The static helpers take the root and the id or
 * seconds as arguments, so they work without a row. A use consumes the item first, then steps the
 * game, then refreshes the inventory's timewarps.
 */
#include "game/screens/ShopTimewarpContext.h"

#include "engine/Log.h"
#include "framework/CalcUtils.h"
#include "framework/TransactionEngine.h"
#include "framework/LocaHelper.h"
#include "framework/TransactionDefinition.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/ZoneManager.h"
#include "game/screens/InventoryContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"
#include "widgets/IAPContext.h"

namespace qel::display {

namespace {

// The inventory is looked up through the root at each call, because the root can replace its
// holder; when there is none, nothing is refreshed.
void refreshTimewarps(const QelGameContext* root) {
    if (const auto inventory = InventoryContext::OfCurrentHolder(root)) inventory->Timewarps.Get()->Refresh();
}

}  // namespace

ShopTimewarpContext::ShopTimewarpContext(QelGameContext* gameContext, const std::string& transactionId)
    : ShopUsableItemContext(gameContext, transactionId), seconds(LengthOf(transactionId)) {
    // Set here as well as in UpdateRow, so the row has its duration before the first tick.
    TimeString = pryl::LocaHelper::AsTimeString(seconds, true, false, false);
}

float ShopTimewarpContext::LengthOf(const std::string& timewarpId) {
    auto* data = LoadedTransactions();
    // A missing table, an unknown id and a definition without fixed results all give 0, but only
    // the last is logged. UseTimewarp takes 0 as "no time to run".
    if (!data || !data->ContainsTransactionDefinition(timewarpId)) return 0;
    const auto results = data->GetTransactionDefinition(timewarpId)->FixedResults();
    if (results.empty()) {
        engine::Log::Warning("Timewarp without a length: " + timewarpId);
        return 0;
    }
    return static_cast<float>(results.front()->Amount);
}

double ShopTimewarpContext::GetIncome(double timewarpTime, const std::string& worldId) {
    const auto* world = Definitions::WORLDS.Find(worldId);
    auto* game = QelGame::Instance();
    const auto& save = game ? game->SaveData() : nullptr;
    if (!world || !save) return 0;
    return game->SettledIncome(worldId, static_cast<float>(timewarpTime));
}

std::string ShopTimewarpContext::HeaderText(QelGameContext& root, float seconds) {
    std::string text;
    for (std::size_t i = 0; i < root.Worlds.size(); ++i) {
        const std::string& worldId = root.Worlds[i]->WorldId.Get();
        const auto* world = Definitions::WORLDS.Find(worldId);
        // A world without a known currency still gets its entry: the sprite tag is built from an
        // empty icon name and the amount follows it.
        const auto* currency = world ? Definitions::RESOURCES.Find(world->Currency) : nullptr;
        text += pryl::IAPContext::SpriteTag(currency ? currency->FontIcon : std::string()) +
                pryl::CalcUtils::FormatNumber(GetIncome(seconds, worldId), true, false) + " ";
        // The break comes after the first world only, and only if another follows. Two worlds give
        // "A <br>B ", a single one gives "A " without a break, and a third would share the second
        // line.
        if (i == 0 && root.Worlds.size() > 1) text += "<br>";
    }
    return text;
}

void ShopTimewarpContext::UpdateRow(QelGameContext* root, float seconds, float elapsed,
                                    engine::binding::Property<std::string>& header,
                                    engine::binding::Property<std::string>& timeString) {
    if (root) {
        // The inactive worlds are ticked before the header is built, so its incomes are read after
        // this frame's tick.
        root->UpdateInactiveWorlds(elapsed);
        header = HeaderText(*root, seconds);
    }
    timeString = pryl::LocaHelper::AsTimeString(seconds, true, false, false);
}

void ShopTimewarpContext::Update(float elapsed) { UpdateRow(root, seconds, elapsed, Header, TimeString); }

void ShopTimewarpContext::refreshInventory() { refreshTimewarps(root); }

void ShopTimewarpContext::UseTimewarp(QelGameContext* root, const std::string& timewarpId) {
    auto* data = LoadedTransactions();
    // The singleton is used only when there is no root. A root whose model is null does not fall
    // back to it, and then nothing is consumed.
    QelGame* game = root ? root->Model() : QelGame::Instance();
    if (data && game && data->ContainsTransactionDefinition(timewarpId)) {
        const float length = LengthOf(timewarpId);
        // Only a timewarp that was there to consume moves the game on.
        if (data->ExecuteTransaction(timewarpId, false, true, 1) && length > 0)
            game->Update(length, false, false, QelGame::TimewarpType::MainGame);
    }
    // Stands outside the condition, so the inventory is refreshed even when nothing was consumed.
    refreshTimewarps(root);
}

}  // namespace qel::display
