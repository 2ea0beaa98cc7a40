/*
 * Gives callers promotion answers without handing them the save. An operation looks up the sibling
 * data manager, its save root and its promotion manager as far as it needs them, and passes the
 * root on once they are present. No pointer is kept between calls, so a replaced model is picked
 * up by the next one. Some operations write to the save, others only read it.
 */
#include "framework/PromotionFacade.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/DataManager.h"
#include "framework/PrylMain.h"

namespace pryl {

PromotionFacade& PromotionFacade::Of(DataManager& dataManager) {
    return dataManager.gameObject().GetOrAddComponent<PromotionFacade>();
}

PromotionFacade* PromotionFacade::Instance() {
    auto* main = PrylMain<>::Instance();
    if (!main || !main->DataManager()) return nullptr;
    // Asking for the instance can itself add the component, since it goes through Of.
    return &Of(*main->DataManager());
}

DataManager* PromotionFacade::dataManager() const { return gameObject().GetComponent<DataManager>(); }

PromotionManager* PromotionFacade::promotionManager() const {
    auto* data = dataManager();
    return data ? data->PromotionManager() : nullptr;
}

SerializedSaveType* PromotionFacade::save() const {
    auto* data = dataManager();
    if (!data || !data->CurrentData) return nullptr;
    return data->CurrentData->Savedata.get();
}

std::optional<std::string> PromotionFacade::GetCurrentPromo(const std::string& promoProperty) {
    auto* root = save();
    auto* promotions = promotionManager();
    // The data manager can be dereferenced here because a non-null root proves it exists.
    // ReadyForSave must be asked before the call below, which may write a new entry into
    // PastPromotions.
    if (!root || !promotions || !dataManager()->ReadyForSave()) return std::nullopt;
    auto promo = promotions->GetCurrentPromo(*root, promoProperty);
    if (!promo || !dataManager()->ContainsTransactionDefinition(*promo)) return std::nullopt;
    return promo;
}

float PromotionFacade::GetRemainingPromoTime(const std::string& promoName) {
    auto* root = save();
    auto* promotions = promotionManager();
    if (!root || !promotions) return 0.0f;
    return static_cast<float>(promotions->GetRemainingPromoTime(*root, promoName));
}

float PromotionFacade::GetTimeToPromoStart(const std::string& promoName) {
    auto* root = save();
    auto* promotions = promotionManager();
    if (!root || !promotions) return 0.0f;
    return static_cast<float>(promotions->GetTimeToPromoStart(*root, promoName));
}

void PromotionFacade::ConsumePromo(const std::string& promoName, bool inactiveToo, const std::string& id) {
    auto* root = save();
    auto* promotions = promotionManager();
    if (root && promotions) promotions->ConsumePromo(*root, promoName, inactiveToo, id);
}

bool PromotionFacade::HadPromo(const std::string& promoName) {
    auto* root = save();
    auto* promotions = promotionManager();
    return root && promotions && promotions->HadPromo(*root, promoName);
}

void PromotionFacade::MarkPromo(const std::string& id) {
    // Storing the save's own time makes the entry past at once: marked at 5000, it has 5000 - 5000
    // = 0 seconds left, so it counts as had but not as running.
    if (auto* root = save(); root && !id.empty()) root->PastPromotions().Set(id, root->LastUpdateTime());
}

std::optional<std::string> PromotionFacade::GetFirstPromoWithoutTransaction() {
    auto* promotions = promotionManager();
    return promotions ? promotions->GetFirstPromoWithoutTransaction() : std::nullopt;
}

void PromotionFacade::TrackActivePromoOpenedEvent(const std::string& promoName) {
    auto* root = save();
    auto* promotions = promotionManager();
    if (root && promotions && !promoName.empty()) promotions->TrackActivePromoOpenedEvent(*root, promoName);
}

void PromotionFacade::TrackEventJoinedEvent(const std::string& promoName) {
    auto* root = save();
    auto* promotions = promotionManager();
    if (root && promotions && !promoName.empty()) promotions->TrackEventJoinedEvent(*root, promoName);
}

// AddProgressForCampaigns doesn't ask DataLoaded itself, so a caller that must wait for loading
// asks here first.
bool PromotionFacade::CanAddProgress() const {
    auto* data = dataManager();
    return data && data->DataLoaded() && save() && promotionManager();
}

void PromotionFacade::AddProgressForCampaigns(const std::string& progressType) {
    auto* root = save();
    auto* promotions = promotionManager();
    if (!root || !promotions) {
        engine::Log::Warning("AddProgressForCampaigns " + progressType + ": no data loaded");
        return;
    }
    promotions->AddProgress(*root, progressType);
    engine::Log::Error("AddProgressForCampaigns " + std::to_string(promotions->RunningPromos.size()));
    // Raised even when the step was already recorded and the list stayed as it was. Handlers get a
    // reference to the live list, which the next rebuild replaces.
    OnRunningPromosChanged(promotions->RunningPromos);
}

// The returned list is a copy, but its elements are shared pointers to the same campaign objects.
PromotionFacade::Campaigns PromotionFacade::RunningPromos() const {
    auto* promotions = promotionManager();
    return promotions ? promotions->RunningPromos : Campaigns{};
}

}  // namespace pryl
