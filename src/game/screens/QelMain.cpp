/*
 * Binds the framework's application object to this game: it creates the game model and the root
 * screen model, and decides when saving, promotions and info popups are allowed. Those checks
 * start from the framework's own answer and add conditions of the game. The game model has to be
 * created first, because the screen model is built from a reference to it.
 */
#include "game/screens/QelMain.h"

#include "framework/PrylMainGameImpl.h"

#include "engine/Localization.h"
#include "framework/DataManager.h"
#include "framework/ResourceDefinition.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/screens/QelGameContext.h"
#include "framework/kaz/KazManager.h"
#include "framework/kaz/KazUser.h"

namespace qel {

std::shared_ptr<QelGame> QelMain::GameModel() const { return std::dynamic_pointer_cast<QelGame>(Game); }

bool QelMain::IsReadyForSave() const {
    if (!PrylMain<QelGameSave>::IsReadyForSave()) return false;
    auto game = GameModel();
    return game && game->SaveData() && !game->OfflineIncome();
}

bool QelMain::IsReadyForPromotion() const {
    if (!IsReadyForSave()) return false;
    // Both pointers are used unchecked here because IsReadyForSave() returned true only after
    // testing them.
    return GameModel()->SaveData()->TutorialEnumStep >= TutorialEnum::FTUE_FINISHED;
}

bool QelMain::IsReadyForInfoPopups() const {
    return PrylMain<QelGameSave>::IsReadyForInfoPopups() && GameContext() && GameContext()->Initialized();
}

std::shared_ptr<pryl::ResourceDefinition> QelMain::GetResourceDefinition(const std::string& id) {
    const pryl::ResourceDefinition* def = Definitions::RESOURCES.Find(id);
    // The caller gets its own copy, so changing it leaves the design table as it is.
    return def ? std::make_shared<pryl::ResourceDefinition>(*def) : nullptr;
}

engine::OrderedMap<std::string, std::string> QelMain::GetVeskHubMetaData() {
    auto& loca = engine::Localization::Instance();
    engine::OrderedMap<std::string, std::string> meta;
    std::int64_t premium = 0;
    // With no save data or no such definition the amount stays 0 and the entry is still set, as
    // "0".
    if (auto* data = DataManager(); data && data->CurrentData && data->ContainsTransactionDefinition("Premium"))
        premium = data->GetItemAmount("Premium");
    meta.Set(loca.Translate("KazPremiumCurrency").value_or("Premium currency"), std::to_string(premium));
    std::string lastLogin;
    if (auto* network = KazManager(); network && network->KazUser()) lastLogin = network->KazUser()->GetLastLogin();
    meta.Set(loca.Translate("KazSaveLastPlayed").value_or("Last played on"), lastLogin);
    return meta;
}

void QelMain::OnInitGameModel() { Game = std::make_shared<QelGame>(PopupManager()); }

void QelMain::OnInitGameContext() {
    auto game = GameModel();
    if (!game) return;
    SetGameContext(std::make_shared<display::QelGameContext>(*game));
}

}  // namespace qel

// Supplies the code promised by the header's extern template declaration; without it, units that
// rely on that declaration would fail to link.
template class pryl::PrylMain<qel::QelGameSave>;
