/*
 * Keeps the record of timed promotions in the save and the list of progress campaigns.
 * GetCurrentPromo first looks for a recorded promotion that still runs, then asks the subclass
 * through checkForNewPromo, which can come back to startPromo to write the end time and execute
 * the transaction. Lookups and transactions pass through small static helpers that turn a missing
 * data manager or a standard exception into a neutral answer. Progress steps take a separate path:
 * AddProgress stores a start time, and CreateCampaignsByProgress derives the whole of
 * RunningPromos from the stored times.
 */
#include "framework/PromotionManager.h"

#include <exception>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/AppManagers.h"
#include "framework/DataManager.h"
#include "framework/PrylMain.h"
#include "framework/SerializedSaveType.h"
#include "framework/TransactionDefinition.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazManager.h"
#include "framework/Tracking.h"

namespace pryl {

namespace {

std::string replaceAll(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

}  // namespace

// ---- collaborators -------------------------------------------------------------

void PromotionManager::Awake() { wireDataManager(); }

// A manager put in the scene before the data manager finds it once that is added.
void PromotionManager::Update(float) {
    if (!dataManagerFound) wireDataManager();
}

void PromotionManager::wireDataManager() {
    auto* data = gameObject().GetComponent<pryl::DataManager>();
    if (!data) return;
    // Set before the next test, so that Update stops searching even when another source already
    // answers. In that case wiredDataManager stays null and OnDestroy leaves the other source in
    // place.
    dataManagerFound = true;
    if (data->PromoEndSource) return;
    wiredDataManager = data;
    data->PromoEndSource = [this](const SerializedSaveType& save, const std::string& promoName) {
        return GetPromoEnd(save, promoName);
    };
}

void PromotionManager::OnDestroy() {
    // The data manager may outlive this component; it must not call into it.
    if (wiredDataManager) wiredDataManager->PromoEndSource = nullptr;
    wiredDataManager = nullptr;
}

TransactionEngine* PromotionManager::dataManager() { return AppTransactions(); }

kaz::KazManager* PromotionManager::networkManager() {
    auto* app = PrylMain<>::Instance();
    return app ? app->KazManager() : nullptr;
}

bool PromotionManager::isKnownTransaction(std::string_view name) {
    auto* data = dataManager();
    return data && !name.empty() && data->ContainsTransactionDefinition(name);
}

std::shared_ptr<TransactionDefinition> PromotionManager::definitionOf(std::string_view name) {
    // Passing this test proves that the data manager exists and the name isn't empty, which the
    // lookup below relies on.
    if (!isKnownTransaction(name)) return nullptr;
    try {
        return dataManager()->GetTransactionDefinition(name);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Promotion definition lookup failed: ") + e.what());
        return nullptr;
    }
}

bool PromotionManager::hasProperty(std::string_view name, std::string_view property) {
    auto definition = definitionOf(name);
    return definition && definition->HasProperty(property);
}

std::int32_t PromotionManager::itemAmount(std::string_view name) {
    if (!isKnownTransaction(name)) return 0;
    try {
        return dataManager()->GetItemAmount(name);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Promotion item lookup failed: ") + e.what());
        return 0;
    }
}

bool PromotionManager::execute(const std::string& transactionId, bool buy, bool consume) {
    auto* data = dataManager();
    if (!data || !data->ContainsTransactionDefinition(transactionId)) return false;
    try {
        return data->ExecuteTransaction(transactionId, buy, consume, 1) != nullptr;
    } catch (const std::exception& e) {
        engine::Log::Error("Promotion transaction " + transactionId + " failed: " + e.what());
        return false;
    }
}

std::optional<std::string> PromotionManager::remoteText(std::string_view key) {
    return Constants::Instance().GetRemoteString(key, true, false);
}

std::int64_t PromotionManager::nowToUnixTime() { return kaz::KazCampaign::Now(); }

// ---- questions -------------------------------------------------------------------

std::optional<std::string> PromotionManager::getlastPromo(const SerializedSaveType& saveType,
                                                          std::string_view promoProperty) const {
    // Points at a key inside the save's own record, so that record must not change during the
    // loop; the answer is a copy. Null marks that nothing is chosen yet, so a first entry with end
    // 0 is still taken. With ends A 100, B 300 and C 300, met in that order, the answer is B.
    const std::string* best = nullptr;
    double bestEnd = 0;
    for (const auto& [name, end] : saveType.PastPromotions()) {
        auto definition = definitionOf(name);
        if (!definition) continue;
        if (!promoProperty.empty() && !definition->HasProperty(promoProperty)) continue;
        // Strictly greater: of equal ends the one met first stays.
        if (!best || end > bestEnd) {
            best = &name;
            bestEnd = end;
        }
    }
    if (!best) return std::nullopt;
    return *best;
}

double PromotionManager::getEndOfLastPromo(const SerializedSaveType& saveType) const {
    auto last = getlastPromo(saveType, "");
    return last ? GetPromoEnd(saveType, *last) : 0.0;
}

std::optional<std::string> PromotionManager::GetCurrentPromo(SerializedSaveType& saveType,
                                                             std::string_view promoProperty) {
    // Testing the one that ends last is enough: if it's over, so are the others with the property.
    // With ends 500 and 800 at save time 600, the second has 200 seconds left and is answered; at
    // 800 nothing is left and a new one may start.
    if (auto last = getlastPromo(saveType, promoProperty);
        last && GetPromoEnd(saveType, *last) - saveType.LastUpdateTime() > 0)
        return last;
    auto started = checkForNewPromo(saveType, promoProperty);
    // Effects are switched off only when the question covered them. Finding no promotion for, say,
    // IS_EVENT doesn't show that no effect promotion is running.
    if (!started && (promoProperty.empty() || promoProperty == IS_PROMO_EFFECT)) deactivatePromoEffects();
    return started;
}

double PromotionManager::GetPromoEnd(const SerializedSaveType& saveType, std::string_view promoName) const {
    return saveType.PastPromotions().Get(promoName, 0.0);
}

double PromotionManager::GetRemainingPromoTime(const SerializedSaveType& saveType, std::string_view promoName) const {
    const double end = promoName.empty() ? getEndOfLastPromo(saveType) : GetPromoEnd(saveType, promoName);
    const double remaining = end - saveType.LastUpdateTime();
    return remaining > 0 ? remaining : 0.0;
}

bool PromotionManager::HadPromo(const SerializedSaveType& saveType, std::string_view promoName) const {
    return saveType.PastPromotions().Contains(promoName);
}

// ---- starting, ending, reporting ---------------------------------------------------

std::optional<std::string> PromotionManager::startPromo(SerializedSaveType& saveType, const std::string& promoName,
                                                        double endTime) {
    auto definition = definitionOf(promoName);
    if (!definition) return std::nullopt;
    // Recorded before the transaction executes, so code that runs during it already finds the new
    // end. The result of execute isn't looked at: the entry stays even when the transaction is
    // refused. Starting a name again overwrites its earlier end.
    saveType.PastPromotions().Set(promoName, endTime);
    Tracking::TrackEvent("StartPromo" + promoName);
    if (definition->Properties.empty()) return promoName;
    if (definition->HasProperty(IS_PROMO_EFFECT)) {
        // Old effects go first; in the opposite order the new promotion's effect would be switched
        // off as well.
        deactivatePromoEffects();
        execute(promoName, true, true);
    } else if (definition->HasProperty(IS_EVENT) || definition->HasProperty(IS_EVENT_ANNOUNCEMENT)) {
        execute(promoName, true, true);
    }
    return promoName;
}

void PromotionManager::deactivatePromoEffects() {
    if (!isKnownTransaction(DEACTIVATE_PROMO_EFFECTS)) return;
    // GetCurrentPromo can come here on each call that finds nothing, so the amount is tested to
    // execute the transaction only while some is held.
    if (itemAmount(DEACTIVATE_PROMO_EFFECTS) > 0) execute(DEACTIVATE_PROMO_EFFECTS, false, true);
}

void PromotionManager::ConsumePromo(SerializedSaveType& saveType, const std::string& promoName, bool inactiveToo,
                                    const std::string& id) {
    if (!inactiveToo && GetRemainingPromoTime(saveType, promoName) <= 0) return;
    // Must precede the engagement event: trackActivePromoEvent drops the event when the entry is
    // missing, which can be so with inactiveToo or a new id. With id "b" for promotion "a" at save
    // time 700, the entry "b" becomes 700 and "a" keeps its own end.
    saveType.PastPromotions().Set(id.empty() ? promoName : id, saveType.LastUpdateTime());
    Tracking::TrackEvent("ConsumePromo" + replaceAll(promoName, '-', '_'));
    trackActivePromoEvent(saveType, promoName, kaz::EngagementTrackingType::promo_consumed, id);
}

void PromotionManager::trackActivePromoEvent(const SerializedSaveType& saveType, const std::string& promoName,
                                             kaz::EngagementTrackingType type, const std::string& id) {
    // An end above 0 means the promotion was recorded at some time, not that it still runs, so a
    // promotion just consumed passes.
    if (GetPromoEnd(saveType, id.empty() ? promoName : id) <= 0) return;
    auto campaign = getCampaignId(promoName);
    if (!campaign || campaign->empty()) return;
    if (auto* network = networkManager()) network->TrackEngagementEvent(type, {*campaign});
}

void PromotionManager::TrackActivePromoOpenedEvent(const SerializedSaveType& saveType, const std::string& promoName) {
    trackActivePromoEvent(saveType, promoName, kaz::EngagementTrackingType::promo_shown, "");
}

// Shares the consumed event type but leaves the save unchanged, so joining doesn't end the
// promotion.
void PromotionManager::TrackEventJoinedEvent(const SerializedSaveType& saveType, const std::string& promoName) {
    trackActivePromoEvent(saveType, promoName, kaz::EngagementTrackingType::promo_consumed, "");
}

// ---- progress campaigns ------------------------------------------------------------

void PromotionManager::AddProgress(SerializedSaveType& saveType, const std::string& progressId) {
    // The first start time is kept: reaching the step again must not move the campaign's window,
    // and the list needs no rebuild.
    if (saveType.ProgressPromoStartTimes().Contains(progressId)) return;
    saveType.ProgressPromoStartTimes().Set(progressId, nowToUnixTime());
    CreateCampaignsByProgress(saveType);
}

void PromotionManager::CreateCampaignsByProgress(SerializedSaveType& saveType) {
    const auto& starts = saveType.ProgressPromoStartTimes();
    engine::Log::Info("setup campaign start " + std::to_string(starts.size()));
    Campaigns campaigns;
    for (const auto& [progressId, start] : starts) {
        engine::Log::Info("setup campaign " + progressId);
        const std::optional<std::string> first = remoteText(progressId);
        std::optional<std::string> text = first;
        // A short value names the key that holds the campaign.
        if (first && first->size() < 30) {
            // When the named key has no text, the short value itself stays in text and is parsed
            // as the campaign. A step with the value "spring", for example, reads the key "spring"
            // next, while a value of 30 or more characters is never taken as a key.
            if (auto named = remoteText(*first)) text = std::move(named);
        }
        const std::string firstValue = first.value_or("");
        if (!text || text->empty()) {
            engine::Log::Warning("campaign info not found " + firstValue);
            continue;
        }
        std::string error;
        auto json = engine::json::Parse(*text, &error);
        if (json && json->is_object()) {
            auto campaign = std::make_shared<kaz::KazCampaign>();
            try {
                engine::json::FromJson(*json, *campaign);
                // The configured end is a duration from the step's first reach.
                const std::int64_t duration = campaign->endTime;
                // Saturates instead of overflowing. Testing duration > 0 first also keeps the
                // subtraction in range, as the maximum minus a negative number would overflow. A
                // step reached at 1000000 with a duration of 3600 ends at 1003600.
                campaign->endTime = duration > 0 && start > std::numeric_limits<std::int64_t>::max() - duration
                                        ? std::numeric_limits<std::int64_t>::max()
                                        : start + duration;
                campaign->startTime = start;
                campaigns.push_back(std::move(campaign));
                continue;
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        if (!error.empty())
            engine::Log::Error("createKazPopupByProgressInstance " + firstValue + ": " + error + "\n" + *text);
        engine::Log::Warning("campaign info not found " + firstValue);
    }
    // The list is replaced in one step at the end, so RunningPromos holds the earlier campaigns
    // until the new ones are complete.
    RunningPromos = std::move(campaigns);
}

}  // namespace pryl
