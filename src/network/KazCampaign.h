#pragma once
// One campaign of the cross-game network as the network client fetches it:
// a promotion, a popup, a league or a set of transaction definitions that
// overrides the game's own for as long as the campaign runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "framework/TransactionDefinition.h"

namespace kaz {

struct KazPromo {
    // The transaction id of the promotion.
    std::optional<std::string> promoName;
    bool onlyOnce = false;
};
JSON_FIELDS(KazPromo, promoName, onlyOnce)

struct KazTransactionDefinitions {
    std::optional<pryl::TransactionDefinitions> transactions;
};
JSON_FIELDS(KazTransactionDefinitions, transactions)

struct KazCampaign {
    std::optional<std::string> campaignHashId;
    std::optional<std::string> campaignid;
    std::int64_t startTime = 0;  // Unix seconds of the local wall clock
    std::int64_t endTime = 0;
    std::string campaignType;
    std::shared_ptr<KazPromo> promoData;
    // Read by the campaign popup; kept as received.
    engine::Json popupData;
    std::shared_ptr<KazTransactionDefinitions> transactionData;

    bool IsTransactionDefinition() const;
    bool IsPromo() const;
    bool IsPopup() const;
    // startTime <= now < endTime.
    bool IsActive() const;
    bool IsActive(std::int64_t now) const;
    // endTime - now while startTime <= now <= endTime, else 0.
    std::int64_t RemainingTime() const;
    std::int64_t RemainingTime(std::int64_t now) const;

    // "Now" of campaign windows: the local wall clock in whole Unix seconds.
    // The promotion manager's clock; replaceable for tests.
    static std::function<std::int64_t()> NowSource;
    static std::int64_t Now();
};
JSON_FIELDS(KazCampaign, campaignHashId, campaignid, startTime, endTime, campaignType, promoData, popupData,
            transactionData)

}  // namespace kaz
