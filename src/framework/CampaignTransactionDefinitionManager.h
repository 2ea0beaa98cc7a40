#pragma once
// Transaction definitions carried by the network's active transaction
// campaign, and the normalisation every loaded definition goes through.
// Nothing is cached: every lookup walks a copy of the network's campaign list
// sorted by start time and, with an active campaign, rebuilds (and
// re-normalises in place) its definitions, so a campaign takes effect and ends at the moment it does.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/TransactionDefinition.h"

namespace kaz {
struct KazCampaign;
}

namespace pryl {

class CampaignTransactionDefinitionManager {
public:
    using CampaignList = std::vector<std::shared_ptr<kaz::KazCampaign>>;

    // Where the network manager's campaign list lives: answers the list of
    // the application object's network manager, or nullptr when there is no
    // application object, network manager or list yet. The start-up sets it;
    // unset means "no network".
    static std::function<CampaignList*()> CampaignListSource;

    static std::shared_ptr<kaz::KazCampaign> CheckForTransactionCampaign();
    // The first active transaction campaign of the list taken by start time,
    // latest first (stable among equal start times). The list itself keeps
    // its order.
    static std::shared_ptr<kaz::KazCampaign> GetActiveTransactionCampaign(CampaignList* campaigns);
    // The active campaign's definitions, normalised into the bucket
    // "KazCampaign#<hash id>", or nullopt.
    static std::optional<TransactionDefinitions> GetActiveTransactionDefinitions();
    // Same ids in the same order, each definition normalised in place. Null
    // entries are dropped with a warning.
    static TransactionDefinitions CreateTransactionDefinitions(const TransactionDefinitions& definitions,
                                                               std::string_view userBucket);
    static std::shared_ptr<TransactionDefinition> CreateTransactionDefinition(
        const std::string& key, const std::shared_ptr<TransactionDefinition>& definition, std::string_view userBucket);
    static std::shared_ptr<TransactionDefinition> GetTransactionDefinition(std::string_view transactionId);
    static bool ContainsTransactionDefinition(std::string_view transactionId);
};

}  // namespace pryl
