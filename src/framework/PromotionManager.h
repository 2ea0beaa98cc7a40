#pragma once
// Timed promotions recorded in the save, a component of the application
// object owned by the data manager.
//
// A promotion is a transaction definition whose id is the promotion's name.
// Starting one records its end (in save time, the clock of the save's
// LastUpdateTime) in the save's PastPromotions; it runs while that end lies
// ahead of LastUpdateTime, ends by time or when consumed (the entry then
// holds the consume time) and never leaves PastPromotions. Promotions start
// lazily: only GetCurrentPromo starts one, when none with the asked property
// runs. Where new ones come from is the subclass's source: the network's
// promo campaigns (PromotionManagerVeskHub, the default) or remote
// definition strings (PromotionManagerRemoteConfig).
//
// The base also keeps the running progress campaigns: campaigns described by
// remote configuration that start when the player first reaches a progress
// step (ProgressPromoStartTimes in the save, Unix seconds of the local wall
// clock).
//
// The data manager, the network manager and the configuration are reached
// through the application object, as everywhere in the framework; without
// them every question has its neutral answer. On the data manager's object
// the manager answers that data manager's promotion end times
// (DataManager::PromoEndSource) unless something else does.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "framework/kaz/EngagementTrackingType.h"

namespace kaz {
struct KazCampaign;
class KazManager;
}  // namespace kaz

namespace pryl {

class DataManager;
class TransactionEngine;
class SerializedSaveType;
struct TransactionDefinition;

class PromotionManager : public engine::Component {
public:
    // Names of transaction-definition properties.
    static constexpr const char* IS_PROMO_EFFECT = "IsPromoEffect";
    static constexpr const char* IS_EVENT = "IsEvent";
    static constexpr const char* IS_EVENT_ANNOUNCEMENT = "IsEventAnnouncement";
    // The transaction that switches running promotion effects off.
    static constexpr const char* DEACTIVATE_PROMO_EFFECTS = "DeactivatePromoEffects";

    using Campaigns = std::vector<std::shared_ptr<kaz::KazCampaign>>;

    // The running progress campaigns, rebuilt by CreateCampaignsByProgress.
    // Every configured one is listed, also those whose window has passed:
    // the consumers test the window.
    Campaigns RunningPromos;

    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

    // The running promotion with the property, else the first eligible new
    // one, started now; nullopt when there is none.
    std::optional<std::string> GetCurrentPromo(SerializedSaveType& saveType, std::string_view promoProperty);
    // The recorded end (save time), 0 when never started.
    double GetPromoEnd(const SerializedSaveType& saveType, std::string_view promoName) const;
    // Seconds left, never below 0; an empty name asks for the last promotion
    // of any kind.
    double GetRemainingPromoTime(const SerializedSaveType& saveType, std::string_view promoName) const;
    bool HadPromo(const SerializedSaveType& saveType, std::string_view promoName) const;
    // Ends a promotion now: its entry (under id when not empty) becomes the
    // save's time. Unless inactiveToo, a promotion that no longer runs is left.
    void ConsumePromo(SerializedSaveType& saveType, const std::string& promoName, bool inactiveToo,
                      const std::string& id);
    // Network engagement events "promo_shown" and "promo_consumed".
    void TrackActivePromoOpenedEvent(const SerializedSaveType& saveType, const std::string& promoName);
    void TrackEventJoinedEvent(const SerializedSaveType& saveType, const std::string& promoName);
    // Records the first time a progress step is reached and rebuilds the
    // progress campaigns.
    void AddProgress(SerializedSaveType& saveType, const std::string& progressId);
    // Rebuilds RunningPromos from the save's progress start times (after
    // loading, and from AddProgress).
    void CreateCampaignsByProgress(SerializedSaveType& saveType);

    // The device's local wall-clock reading in whole seconds since 1970
    // (the local time-zone offset included), rounded to the nearest second.
    // Network campaign windows count on the same clock.
    static std::int64_t nowToUnixTime();

    // ---- the source --------------------------------------------------------
    // The network campaign of the promotion, for engagement events; nullopt
    // for none.
    virtual std::optional<std::string> getCampaignId(std::string_view promoName) = 0;
    // Starts and answers the first eligible promotion with the property.
    virtual std::optional<std::string> checkForNewPromo(SerializedSaveType& saveType,
                                                        std::string_view promoProperty) = 0;
    // Seconds until the promotion can start; 0 when it can start now or never.
    virtual double GetTimeToPromoStart(const SerializedSaveType& saveType, std::string_view promoName) = 0;
    // The first promotion of the source that this build has no transaction
    // definition for (the live events report it as an unknown event).
    virtual std::optional<std::string> GetFirstPromoWithoutTransaction() = 0;

protected:
    // Records the promotion (end in save time), reports it and executes its
    // transaction where its properties ask for it; nullopt, with nothing
    // recorded, for a name without transaction definition.
    std::optional<std::string> startPromo(SerializedSaveType& saveType, const std::string& promoName, double endTime);
    // Among the recorded promotions with a known definition (and the
    // property, when given), the one ending last; the first of equal ends.
    std::optional<std::string> getlastPromo(const SerializedSaveType& saveType, std::string_view promoProperty) const;
    double getEndOfLastPromo(const SerializedSaveType& saveType) const;
    void deactivatePromoEffects();
    void trackActivePromoEvent(const SerializedSaveType& saveType, const std::string& promoName,
                               kaz::EngagementTrackingType type, const std::string& id);

    // Collaborators through the application object; null when absent.
    static TransactionEngine* dataManager();
    static kaz::KazManager* networkManager();
    // Whether the loaded definitions know the id (false without data).
    static bool isKnownTransaction(std::string_view name);
    // The definition, or null (no data, unknown id).
    static std::shared_ptr<TransactionDefinition> definitionOf(std::string_view name);
    static bool hasProperty(std::string_view name, std::string_view property);
    // The amount of an item, 0 without data or definition.
    static std::int32_t itemAmount(std::string_view name);
    // Executes one unit at the save's time; false (logged) when it was
    // refused or a lookup failed, so a bad definition never stops the caller.
    static bool execute(const std::string& transactionId, bool buy, bool consume);
    // The remote text of a key, read fresh (not pinned, no analytics event).
    static std::optional<std::string> remoteText(std::string_view key);

private:
    void wireDataManager();
    // The data manager whose PromoEndSource this manager answers.
    DataManager* wiredDataManager = nullptr;
    bool dataManagerFound = false;
};

}  // namespace pryl
