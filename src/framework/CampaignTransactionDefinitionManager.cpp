/*
 * Finds the running campaign that carries transaction definitions and prepares those definitions
 * for use. A lookup goes from CampaignListSource through the choice of campaign to
 * CreateTransactionDefinitions, which stamps id and bucket and normalises random weights. Nothing
 * is cached here, so each lookup repeats the whole path. The definitions are changed in place, so
 * the campaign's own records carry the results.
 */
#include "framework/CampaignTransactionDefinitionManager.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "framework/kaz/KazCampaign.h"

namespace pryl {

namespace {

// Empty text counts as blank too. The unsigned char parameter matters: isspace is undefined for
// negative char values.
bool isBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Weights 1 and 3 become 0.25 and 0.75. Chance itself is kept, so repeating this on the next
// lookup gives the same result.
void normaliseChances(std::vector<std::shared_ptr<TransactionDefinition::TransactionRandomResultEntry>>& chances) {
    float sum = 0;
    for (auto& e : chances)
        if (e) sum += e->Chance;
    for (auto& e : chances)
        // A list whose weights sum to 0 has no usable chances: the draw then
        // yields its last entry.
        if (e) e->NormalizedChance = sum != 0.0f ? e->Chance / sum : 0.0f;
}

// Tags have no second field, so the weights themselves are replaced: 2 and 6 become 0.25 and 0.75.
// A repeated pass then divides by a sum of about 1 and changes nothing but rounding.
void normaliseTags(engine::OrderedMap<std::string, float>& tags) {
    float sum = 0;
    for (auto& [tag, weight] : tags) sum += weight;
    engine::OrderedMap<std::string, float> normalised;
    for (auto& [tag, weight] : tags) normalised.Set(tag, sum != 0.0f ? weight / sum : 0.0f);
    tags = std::move(normalised);
}

}  // namespace

std::function<CampaignTransactionDefinitionManager::CampaignList*()>
    CampaignTransactionDefinitionManager::CampaignListSource;

// An unset source and a source that returns null both mean that no campaign is running.
std::shared_ptr<kaz::KazCampaign> CampaignTransactionDefinitionManager::CheckForTransactionCampaign() {
    if (!CampaignListSource) return nullptr;
    CampaignList* campaigns = CampaignListSource();
    if (!campaigns) return nullptr;
    return GetActiveTransactionCampaign(campaigns);
}

std::shared_ptr<kaz::KazCampaign> CampaignTransactionDefinitionManager::GetActiveTransactionCampaign(
    CampaignList* campaigns) {
    if (!campaigns) return nullptr;
    // A sorted copy: the network's list keeps the back end's order, which the
    // league's current season and the popups walking it rely on.
    CampaignList latestFirst = *campaigns;
    // Stable, so campaigns with equal start times keep the back end's order and the earlier listed
    // one wins. Start times 100, null, 300 and 200 are tried as 300, 200, 100.
    std::stable_sort(latestFirst.begin(), latestFirst.end(), [](const auto& a, const auto& b) {
        // Null entries sort last.
        if (!a || !b) return a != nullptr && b == nullptr;
        return b->startTime < a->startTime;
    });
    // Read once, so that all campaigns are judged at the same moment. A newer campaign that is not
    // active is passed over for an older one that is.
    const std::int64_t now = kaz::KazCampaign::Now();
    for (auto& c : latestFirst)
        if (c && c->IsTransactionDefinition() && c->IsActive(now)) return c;
    return nullptr;
}

// The hash id is required because it forms the bucket name: "ab12" gives "KazCampaign#ab12". A
// campaign with an empty transaction map still gives a result, an empty one, not nullopt.
std::optional<TransactionDefinitions> CampaignTransactionDefinitionManager::GetActiveTransactionDefinitions() {
    auto campaign = CheckForTransactionCampaign();
    if (!campaign) return std::nullopt;
    if (!campaign->campaignHashId || isBlank(*campaign->campaignHashId)) return std::nullopt;
    if (!campaign->transactionData || !campaign->transactionData->transactions) return std::nullopt;
    return CreateTransactionDefinitions(*campaign->transactionData->transactions,
                                        "KazCampaign#" + *campaign->campaignHashId);
}

TransactionDefinitions CampaignTransactionDefinitionManager::CreateTransactionDefinitions(
    const TransactionDefinitions& definitions, std::string_view userBucket) {
    TransactionDefinitions result;
    for (const auto& [id, definition] : definitions) {
        // Skipping these keeps null pointers out of the result, so an id that is found has a
        // definition.
        if (!definition) {
            engine::Log::Warning("Transaction definition without content skipped: " + id);
            continue;
        }
        result.Set(id, CreateTransactionDefinition(id, definition, userBucket));
    }
    return result;
}

std::shared_ptr<TransactionDefinition> CampaignTransactionDefinitionManager::CreateTransactionDefinition(
    const std::string& key, const std::shared_ptr<TransactionDefinition>& definition, std::string_view userBucket) {
    if (!definition) return definition;
    definition->UserBucket = isBlank(userBucket) ? std::string("Default") : std::string(userBucket);
    // The map key decides the id, whatever the record held before.
    definition->TransactionId = key;
    // Filled in so that a definition without a cost still has a cost object to read.
    if (!definition->Cost) definition->Cost = std::make_shared<TransactionDefinition::TransactionCost>();
    if (definition->RandomResults) {
        for (auto& random : *definition->RandomResults) {
            if (!random) continue;
            // Chances take precedence: tags are normalised only when the chance list is missing or
            // empty.
            if (random->Chances && !random->Chances->empty()) normaliseChances(*random->Chances);
            // A random result with neither chances nor tags is left as it is;
            // the draw skips it.
            else if (random->Tags) normaliseTags(*random->Tags);
        }
    }
    return definition;
}

std::shared_ptr<TransactionDefinition> CampaignTransactionDefinitionManager::GetTransactionDefinition(
    std::string_view transactionId) {
    auto definitions = GetActiveTransactionDefinitions();
    if (!definitions) return nullptr;
    auto* found = definitions->Find(transactionId);
    // The pointer found lies inside the local map, so the shared pointer is copied out before that
    // map is destroyed.
    return found ? *found : nullptr;
}

// This prepares all definitions just as a lookup does. The answer holds only for this moment: if
// the campaign ends right after, GetTransactionDefinition can still return null.
bool CampaignTransactionDefinitionManager::ContainsTransactionDefinition(std::string_view transactionId) {
    auto definitions = GetActiveTransactionDefinitions();
    return definitions && definitions->Contains(transactionId);
}

}  // namespace pryl

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredCampaignTransactionDefinitionManagerReset = engine::ResetRegistry::Add("CampaignTransactionDefinitionManager.CampaignListSource", [] { pryl::CampaignTransactionDefinitionManager::CampaignListSource = nullptr; });
}  // namespace
