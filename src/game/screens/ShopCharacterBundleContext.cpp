/*
 * Offers one character pack in three forms, single, large and VIP, under the pack's id and the
 * same id with _Bundle or _VIP behind it. Each opener records its form in largePack and vipPack
 * and opens a confirmation. OnConfirmedBuy later turns the flags back into an offer id, checks
 * rank and premium and executes the offer. The rarity text is worked out separately, from the
 * draws of the single pack's definition.
 */
#include "game/screens/ShopCharacterBundleContext.h"

#include <array>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "framework/TransactionEngine.h"
#include "framework/GenericConfirmPopupContext.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/TextFormat.h"
#include "framework/TransactionDefinition.h"
#include "game/Definitions.h"
#include "game/screens/DailyRewardContext.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"

namespace qel::display {

namespace {

constexpr int VipPackRank = 2;
// The order counts: index k here is matched with entry k of each draw's Chances, from the lowest
// group up.
constexpr std::array<const char*, 4> Groups = {"RandomCommonCharacters", "RandomUncommonCharacters",
                                               "RandomRareCharacters", "RandomEpicCharacters"};

std::shared_ptr<pryl::TransactionDefinition> definitionOf(const std::string& id) {
    auto* data = LoadedTransactions();
    if (!data || !data->ContainsTransactionDefinition(id)) return nullptr;
    return data->GetTransactionDefinition(id);
}

double costOf(const std::string& id) {
    const auto definition = definitionOf(id);
    if (!definition) engine::Log::Warning("Character pack offer without definition: " + id);
    return definition && definition->Cost ? static_cast<double>(definition->Cost->Amount) : 0.0;
}

int resultAmountOf(const std::string& id) {
    const auto definition = definitionOf(id);
    // decltype does not evaluate its operand, so a null definition is not touched; it just names
    // the type of the empty list.
    const auto results = definition ? definition->FixedResults() : decltype(definition->FixedResults()){};
    return results.empty() ? 0 : results.front()->Amount;
}

// The group's name: its id without digits and "-", translated.
std::string groupName(const std::string& group) {
    std::string key;
    for (char c : group)
        if (!(c >= '0' && c <= '9') && c != '-') key += c;
    return pryl::LocaHelper::TranslateOrKey(key);
}

}  // namespace

ShopCharacterBundleContext::ShopCharacterBundleContext(QelGameContext* gameContext, const std::string& transactionId)
    : pryl::TransactionItemContext(transactionId), root(gameContext) {
    if (const auto* found = Definitions::RESOURCES.Find(TransactionId)) resource = *found;
    else engine::Log::Warning("Character pack without resource: " + TransactionId);
    Title = resource.Title;
    Icon = resource.Icon;
    Description = resource.Description;
    Price12 = costOf(TransactionId + "_Bundle");
    PriceVIP = costOf(TransactionId + "_VIP");
    VipReached = DailyRewardContext::VipRank() >= VipPackRank;
    UpdateRarities();
    languageChanged = engine::Localization::Instance().LanguageChanged.Connect([this] { UpdateRarities(); });
}

// Each line gives the chance that at least one draw reaches group k or higher: 1 minus the
// product, over the draws, of the chance to stay below k. With chances of 70, 20, 8 and 2 and k =
// 2, a draw stays below with 0.9, so one draw shows 10 % and two show 19 %.
std::string ShopCharacterBundleContext::RarityLines(const std::string& packId) {
    const auto definition = definitionOf(packId);
    std::string lines;
    // Group 0 is left out, as nothing lies below it. A pack without a definition or draws keeps
    // the product at 1 and shows 0 %.
    for (std::size_t k = 1; k < Groups.size(); ++k) {
        float atMostBelow = 1.0f;
        if (definition && definition->RandomResults) {
            for (const auto& draw : *definition->RandomResults) {
                float below = 0.0f;
                if (draw && draw->Chances)
                    for (std::size_t i = 0; i < k && i < draw->Chances->size(); ++i)
                        if (const auto& entry = (*draw->Chances)[i]) below += entry->Chance / 100.0f;
                atMostBelow *= below;
            }
        }
        const auto format = engine::Localization::Instance().Translate(
            k < Groups.size() - 1 ? "ShopCharacterBundleRarityMin" : "ShopCharacterBundleRarity");
        if (!format || format->empty()) continue;
        const double percent = engine::num::RoundHalfEven(static_cast<double>((1.0f - atMostBelow) * 100.0f), 2);
        lines += pryl::TextFormat::Format(pryl::CultureInfo::Invariant(), *format, {percent, groupName(Groups[k])}) + "\n";
    }
    return lines;
}

void ShopCharacterBundleContext::UpdateRarities() { RarityDistribution = RarityLines(TransactionId); }

void ShopCharacterBundleContext::Update(float) { VipReached = DailyRewardContext::VipRank() >= VipPackRank; }

// Count and price serve the popup's text; the purchase works out its offer and price again from
// the flags.
void ShopCharacterBundleContext::confirm(const std::string& offer, int count, double price) {
    auto* popups = root ? root->PopupManager() : nullptr;
    if (!popups) return;
    popups->OpenPopup(pryl::GenericConfirmPopupContext::PopupName,
                      std::make_shared<pryl::GenericConfirmPopupContext>(
                          popups, TransactionId, "ProductConfirmation",
                          [this, alive = std::weak_ptr<int>(lifeToken)](bool confirmed) {
                              // The answer comes later; once the token has expired it is dropped
                              // and this object is not touched.
                              if (!alive.expired()) OnConfirmedBuy(confirmed);
                          },
                          std::vector<pryl::FormatArg>{count, pryl::LocaHelper::TranslateOrKey(offer), price}));
}

void ShopCharacterBundleContext::OpenConfirm() {
    // Both flags are written on each opening, so an earlier choice does not linger.
    largePack = false;
    vipPack = false;
    confirm(TransactionId, 1, Price.Get());
}

void ShopCharacterBundleContext::OpenConfirmBundle() {
    largePack = true;
    vipPack = false;
    confirm(TransactionId, resultAmountOf(TransactionId + "_Bundle"), Price12.Get());
}

void ShopCharacterBundleContext::OpenConfirmVIP() {
    // The rank is read afresh, not taken from VipReached, and a refusal leaves the flags as they
    // were.
    if (DailyRewardContext::VipRank() < VipPackRank) {
        if (root) root->OpenKazVip();
        return;
    }
    largePack = false;
    vipPack = true;
    confirm(TransactionId, resultAmountOf(TransactionId + "_VIP"), PriceVIP.Get());
}

std::string ShopCharacterBundleContext::offerId() const {
    if (largePack) return TransactionId + "_Bundle";
    if (vipPack) return TransactionId + "_VIP";
    return TransactionId;
}

void ShopCharacterBundleContext::OnConfirmedBuy(bool confirmed) {
    const std::int32_t premium = ItemAmount("Premium");
    if (auto* popups = root ? root->PopupManager() : nullptr) popups->ClosePopup(pryl::GenericConfirmPopupContext::PopupName);
    if (!confirmed) return;
    // The rank may have changed while the popup was open, so it is checked again.
    if (vipPack && DailyRewardContext::VipRank() < VipPackRank) {
        engine::Log::Warning("Character pack VIP offer is not for this player: " + TransactionId);
        return;
    }
    const std::string offer = offerId();
    auto* data = LoadedTransactions();
    if (!data || !data->ContainsTransactionDefinition(offer)) {
        engine::Log::Warning("Character pack offer cannot be bought: " + offer);
        return;
    }
    // The price comes from the definition and not from the popup: with 80 premium against a price
    // of 100, the shop opens for 100 and nothing is bought.
    const double price = costOf(offer);
    if (premium < price) {
        if (root) root->ToggleIapShop("Premium", static_cast<int>(price));
        return;
    }
    const auto* packIcon = Definitions::RESOURCES.Find("CharacterPack");
    // The large pack sends one flight per unit, so 12 units set and clear Feedback 12 times; the
    // other forms send one.
    const int flights = largePack ? resultAmountOf(offer) : 1;
    for (int i = 0; i < flights; ++i) {
        Feedback = std::make_shared<ItemFeedbackContext>(packIcon ? packIcon->Icon : std::string(),
                                                         pryl::FeedbackTarget::InventoryInShop, "");
        Feedback = nullptr;
    }
    data->ExecuteTransaction(offer, true, largePack || vipPack, 1);
}

}  // namespace qel::display
