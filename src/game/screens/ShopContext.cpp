/*
 * Builds the shop's rows once from the transaction definitions and then keeps them current each
 * frame. Update adds or removes the running event's pack, ticks the rows and ends with
 * CheckSpecialOffers, which network news can also trigger. That check compares the current
 * promotions with three flags and builds, fills or drops offers where they differ. The flags are
 * the memory between passes, and OnShopOpened reads them to decide what to report.
 */
#include "game/screens/ShopContext.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Numerics.h"
#include "framework/Constants.h"
#include "framework/TransactionEngine.h"
#include "framework/EventManager.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/PromotionFacade.h"
#include "framework/PrylMain.h"
#include "framework/TransactionDefinition.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/ScreenData.h"
#include "game/screens/ShopInventoryHolderContext.h"
#include "framework/kaz/KazManager.h"

namespace qel::display {

namespace {

constexpr const char* TutorialPack = "TutorialCharacterPack";
constexpr const char* DailyGemsItem = "Daily20FreePremiumItem";

std::string timeText(float seconds) { return pryl::LocaHelper::AsTimeString(seconds, true, false, false); }

pryl::PromotionFacade* promotions() { return pryl::PromotionFacade::Instance(); }

std::optional<std::string> currentPromo(const char* property) {
    auto* p = promotions();
    return p ? p->GetCurrentPromo(property) : std::nullopt;
}

float remaining(const std::string& promo) {
    auto* p = promotions();
    return p ? p->GetRemainingPromoTime(promo) : 0.0f;
}

// A pack sells in the shop with its bundle of several and its VIP offer.
bool sellsAsPack(const pryl::TransactionEngine& data, const std::string& pack, bool warn = true) {
    // For a pack "Foo" the ids tested are Foo, Foo_Bundle and Foo_VIP. The first missing one ends
    // the loop, so a pack lacking two definitions is warned about once.
    for (const std::string& id : {pack, pack + "_Bundle", pack + "_VIP"})
        if (!data.ContainsTransactionDefinition(id)) {
            if (warn)
                engine::Log::Warning("ShopContext: the pack " + pack + " is not sold: no transaction definition " + id);
            return false;
        }
    return true;
}

}  // namespace

ShopContext::ShopContext(QelGameContext* gameContext)
    : pryl::ShopContext(gameContext, Definitions::RESOURCES), gameContext(gameContext) {
    buildRows();
    ShowFreeCharacterPack = pryl::Constants::Instance().GetRemoteBool("ShowVideoCharacterBox", false, true);
    auto* app = pryl::PrylMain<>::Instance();
    // The callback captures a bare this, so the connection is kept for StopListening to cut.
    // Without a network manager the check runs from Update alone.
    if (auto* network = app ? app->KazManager() : nullptr)
        newsConnection = network->OnKazNewNews.Connect([this] { CheckSpecialOffers(); });
}

ShopContext::~ShopContext() = default;

void ShopContext::StopListening() { newsConnection.Disconnect(); }

void ShopContext::buildRows() {
    auto* data = LoadedTransactions();
    // Without loaded transactions no row is built, and buildRows runs only in the constructor;
    // Update therefore tests each row property before ticking it.
    if (!data) return;
    for (const auto& definition : data->GetTransactionDefinitionsWithTag("Boost"))
        if (definition)
            Boosts.Add(std::make_shared<ShopBoostContext>(gameContext, definition->Id(), definition->HasTag("VIP")));
    for (const auto& definition : data->GetTransactionDefinitionsWithTag("Timewarp"))
        if (definition) Timewarps.Add(std::make_shared<ShopTimewarpContext>(gameContext, definition->Id()));
    VideoCharacterBundle = std::make_shared<ShopVideoCharacterContext>(gameContext);
    // sellsAsPack comes last so that the tutorial pack, excluded by its id, raises no warning
    // about a missing bundle or VIP definition.
    for (const auto& definition : data->GetTransactionDefinitionsWithTag("CharacterPack"))
        if (definition && definition->Id() != TutorialPack && sellsAsPack(*data, definition->Id()))
            CharacterBundles.Add(std::make_shared<ShopCharacterBundleContext>(gameContext, definition->Id()));
    if (data->ContainsTransactionDefinition(DailyGemsItem))
        DailyGems = std::make_shared<ShopDailyGemsContext>(gameContext, DailyGemsItem);
    else
        engine::Log::Warning(std::string("ShopContext: no transaction definition ") + DailyGemsItem);
    if (data->ContainsTransactionDefinition(TurnOffAdsContext::TransactionId))
        TurnOffAds = std::make_shared<ShopTurnOffAdsContext>(gameContext);
    else
        engine::Log::Warning(std::string("ShopContext: no transaction definition ") + TurnOffAdsContext::TransactionId);
}

bool ShopContext::shopUnlocked() const {
    const auto& holder = gameContext ? gameContext->ShopHolder.Get() : nullptr;
    return holder && holder->ShopUnlocked.Get();
}

void ShopContext::Update(float elapsed) {
    // Runs before the rows are ticked, so a pack added for an event gets its first tick in the
    // same frame and a removed one gets none.
    updateEventPack();
    const bool unlocked = shopUnlocked();
    for (const auto& row : Timewarps) row->Update(elapsed);
    for (const auto& row : Boosts) row->Update(elapsed);
    // By index: a row's tick may not change the list, but a copy costs
    // nothing and keeps it safe if it does.
    const std::vector<std::shared_ptr<ShopCharacterBundleContext>> packs(CharacterBundles.begin(),
                                                                         CharacterBundles.end());
    for (const auto& row : packs) row->Update(elapsed);
    if (unlocked && ShowFreeCharacterPack.Get())
        if (const auto& video = VideoCharacterBundle.Get()) {
            video->Update(elapsed);
            ShowFreeBadge = video->CanClaim.Get();
        }
    if (const auto& box = IapBox.Get()) box->Update(elapsed);
    if (const auto& offerwall = Offerwall.Get()) offerwall->Update(elapsed);
    if (const auto& gems = DailyGems.Get()) gems->Update(elapsed);
    if (const auto& offer = MultiplierOffer.Get()) offer->Update(elapsed);
    if (const auto& offer = ShopBundleOffer.Get()) offer->Update(elapsed);
    CheckSpecialOffers();
}

// Works as a switch on hasEventProducts: while a pack is listed only the end of the event matters,
// and while none is listed each pass looks for one to add. One pass never does both.
void ShopContext::updateEventPack() {
    QelGame* game = gameContext ? gameContext->Model() : nullptr;
    auto* events = game ? game->EventManager() : nullptr;
    const bool running = events && events->IsRunning();
    if (hasEventProducts) {
        if (running) return;
        // Compares the shared pointers and not the pack ids, so a row that buildRows made for the
        // same pack stays in the list.
        const auto it = std::find(CharacterBundles.begin(), CharacterBundles.end(), eventProductPack);
        if (it != CharacterBundles.end()) CharacterBundles.RemoveAt(static_cast<std::size_t>(it - CharacterBundles.begin()));
        eventProductPack = nullptr;
        hasEventProducts = false;
        return;
    }
    if (!running) return;
    const auto& save = game->SaveData();
    const std::string name = save ? save->EventRunning : std::string();
    const auto* event = Definitions::EVENT_VALUES.Find(name);
    auto* data = LoadedTransactions();
    // Checked every frame, reported once per event.
    const bool sells = event && data && !event->LootboxName.empty() &&
                       sellsAsPack(*data, event->LootboxName, reportedEvent != name);
    if (!sells) {
        // For an event "X" without a table entry the first pass warns and stores "X", and later
        // passes stay quiet. hasEventProducts stays false, so the search goes on each frame and
        // succeeds once the definitions are there.
        if (reportedEvent != name)
            engine::Log::Warning("ShopContext: the running event " + name +
                                 (event ? " has no pack to sell" : " is not in the event table") +
                                 "; the shop lists no event pack");
        reportedEvent = name;
        return;
    }
    eventProductPack = std::make_shared<ShopCharacterBundleContext>(gameContext, event->LootboxName);
    CharacterBundles.Add(eventProductPack);
    hasEventProducts = true;
}

void ShopContext::relayout() { RebuildLayout.Pulse(true, false); }

void ShopContext::clearFlag(engine::binding::Property<bool>& flag) {
    // Passing through true gives the flag a change to go off from, even when it was already false.
    flag = false;
    flag = true;
    flag = false;
}

// Reads the three promotions and the multiplier once at the top, so every decision in the pass
// rests on the same values. The remaining times and AnyPromoRunning come last because they depend
// on the flags set before them.
void ShopContext::CheckSpecialOffers() {
    auto* data = LoadedTransactions();
    const auto sku = currentPromo("SKU");
    auto effect = currentPromo("IsPromoEffect");
    const auto income = currentPromo("IsIncomePromo");
    const double multiplier = static_cast<double>(ItemAmount(ShopMultiplierOfferContext::MultiplierItem));

    // Bundle: the offer always sells the promotion that runs now.
    const auto& bundle = ShopBundleOffer.Get();
    // Example: the flag is up, the offer sells "A" and the promotion is now "B". The flag alone
    // shows no change, so the ids are compared, and the block below builds the offer for "B".
    const bool replaced = SkuPromoRunning.Get() && sku && bundle && bundle->TransactionId() != *sku;
    if (sku && (!SkuPromoRunning.Get() || !bundle || replaced)) {
        // When the promotion has no definition the previous offer is dropped too, so a replaced
        // bundle does not stay listed because its successor cannot be sold.
        if (data && data->ContainsTransactionDefinition(*sku)) {
            SkuPromoRunning = true;
            ShopBundleOffer = std::make_shared<ShopBundleOfferContext>(gameContext, *sku);
        } else {
            SkuPromoRunning = false;
            ShopBundleOffer = nullptr;
        }
        relayout();
    } else if (!sku) {
        // The flag is read before clearFlag lowers it; the other way round the change could not be
        // seen and the layout would not be rebuilt.
        if (SkuPromoRunning.Get()) relayout();
        clearFlag(SkuPromoRunning);
        ShopBundleOffer = nullptr;
    }

    // Dropping the value makes the code below act as if no sale were running: a displayed sale is
    // withdrawn and its time is no longer written, even while the promotion goes on.
    if (multiplier >= ShopMultiplierOfferContext::MAX_MULTIPLIER) effect.reset();

    // Premium sale.
    const auto& box = IapBox.Get();
    if (!effect) {
        if (PromoEffectRunning.Get()) relayout();
        clearFlag(PromoEffectRunning);
        if (box) {
            box->PremiumSaleAmount = "";
            box->PremiumSaleAvailable = false;
            box->PremiumSaleName = "";
        }
    } else if (!PromoEffectRunning.Get() && data && data->ContainsTransactionDefinition(*effect)) {
        const auto definition = data->GetTransactionDefinition(*effect);
        std::shared_ptr<pryl::TransactionDefinition::TransactionResult> sale;
        // The first result of type AdditionalPremium gives the amount and later ones are ignored.
        // Results itself and its entries may be null; if nothing is found the flag stays down.
        if (definition->Results)
            for (const auto& result : *definition->Results)
                if (result && result->Type == "AdditionalPremium") {
                    sale = result;
                    break;
                }
        if (!sale) {
            engine::Log::Warning("ShopContext: the premium sale " + *effect + " grants no AdditionalPremium");
        } else {
            PromoEffectRunning = true;
            if (box) {
                box->PremiumSaleAmount = engine::num::FormatInvariant(static_cast<double>(sale->Amount));
                box->PremiumSaleAvailable = true;
                const auto* key = definition->Property("LocaKey");
                box->PremiumSaleName = key ? *key : *effect;
            }
            relayout();
        }
    }
    // Stands outside the branches above so that cleared values reach the root's box as well as new
    // ones.
    if (const auto& rootBox = gameContext ? gameContext->IapBox.Get() : nullptr; rootBox && box) {
        rootBox->PremiumSaleAvailable = box->PremiumSaleAvailable.Get();
        rootBox->PremiumSaleAmount = box->PremiumSaleAmount.Get();
        rootBox->PremiumSaleName = box->PremiumSaleName.Get();
    }

    // Multiplier.
    if (!IncomePromoRunning.Get() && income && multiplier <= ShopMultiplierOfferContext::MAX_MULTIPLIER - 1) {
        MultiplierOffer = std::make_shared<ShopMultiplierOfferContext>(gameContext);
        IncomePromoRunning = true;
        relayout();
    } else if (!income) {
        MultiplierOffer = nullptr;
        if (IncomePromoRunning.Get()) relayout();
        clearFlag(IncomePromoRunning);
    }

    if (PromoEffectRunning.Get() && effect && box) box->PremiumSaleTimeLeft = timeText(remaining(*effect));
    if (IncomePromoRunning.Get() && income)
        if (const auto& offer = MultiplierOffer.Get()) {
            offer->TimeLeft = timeText(remaining(*income));
            if (offer->FromMultiplier.Get() >= ShopMultiplierOfferContext::MAX_MULTIPLIER) clearFlag(IncomePromoRunning);
        }
    // A bundle without "LocaKey" keeps its offer (and its time): it is not
    // built again every frame.
    if (SkuPromoRunning.Get() && sku)
        if (const auto& offer = ShopBundleOffer.Get()) offer->TimeLeft = timeText(remaining(*sku));

    // Computed after the last place that can lower a flag, so a multiplier offer that reached its
    // limit in this pass is not counted.
    AnyPromoRunning = SkuPromoRunning.Get() || IncomePromoRunning.Get() || PromoEffectRunning.Get();
}

void ShopContext::OnShopOpened() {
    auto* p = promotions();
    if (!p) return;
    // The flags hold no promotion ids, so the current id is asked for again below. A promotion
    // that ended since the last check gives no id and is not reported.
    const std::pair<bool, const char*> kinds[] = {{SkuPromoRunning.Get(), "SKU"},
                                                  {PromoEffectRunning.Get(), "IsPromoEffect"},
                                                  {IncomePromoRunning.Get(), "IsIncomePromo"}};
    for (const auto& [running, property] : kinds)
        if (running)
            if (const auto promo = p->GetCurrentPromo(property)) p->TrackActivePromoOpenedEvent(*promo);
}

void ShopContext::OpenDailyReward() {
    if (auto* popups = gameContext ? gameContext->PopupManager() : nullptr) popups->OpenPopup(DailyRewardPopup, nullptr);
}

}  // namespace qel::display
