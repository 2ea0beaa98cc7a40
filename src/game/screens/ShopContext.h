#pragma once
// The shop tab of the popup "IapShop": every offer of the shop, built once
// from the transaction definitions (in their order), ticked each frame by the
// holder, and the special-offer check that makes and drops the limited-time
// offers.
//
// Rows, in the order they are built: the premium box (needing nothing) and
// the offer-wall tile of the framework's shop; a boost row per definition
// tagged "Boost" (a VIP row when it is also tagged "VIP"); a timewarp row per
// "Timewarp"; the free video pack; a character-pack row per "CharacterPack"
// but "TutorialCharacterPack" (a pack sells only with its "_Bundle" and
// "_VIP" definitions); the daily gems; the removal of ads. A row whose
// definitions are missing is left out with a warning. docs/shop.md says how
// a row kind plugs in.
//
// While an event runs, its pack (the event's "LootboxName") is appended to
// the character packs, and removed when the event stops; an event or pack
// missing from the tables is warned about once and adds no row.
//
// The special-offer check runs every frame and on network news:
// - the bundle offer follows the current "SKU" promotion; when another one
//   takes its place, the offer is rebuilt for it, so an ended bundle is never
//   left on sale;
// - the premium sale follows "IsPromoEffect" (hidden once the multiplier is
//   at 10) and is copied into the root's purchase box, without its time;
// - the multiplier offer follows "IsIncomePromo" while the multiplier is
//   below 10.
// A flag that goes off is set false, true and false again, and every change
// of the offers pulses RebuildLayout, so the view always sees it.
#include <memory>
#include <string>

#include "engine/Signal.h"
#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "game/screens/ShopBoostContext.h"
#include "game/screens/ShopBundleOfferContext.h"
#include "game/screens/ShopCharacterBundleContext.h"
#include "game/screens/ShopDailyGemsContext.h"
#include "game/screens/ShopMultiplierOfferContext.h"
#include "game/screens/ShopTimewarpContext.h"
#include "game/screens/ShopTurnOffAdsContext.h"
#include "game/screens/ShopVideoCharacterContext.h"
#include "widgets/ShopContext.h"

namespace qel::display {

class QelGameContext;

class ShopContext : public pryl::ShopContext {
public:
    static constexpr const char* DailyRewardPopup = "DailyReward";

    // Throws KeyNotFoundError when a premium pack or its resource is missing.
    explicit ShopContext(QelGameContext* gameContext);
    ~ShopContext() override;

    engine::binding::Property<std::shared_ptr<ShopTurnOffAdsContext>> TurnOffAds{this, "TurnOffAds"};
    engine::binding::Property<std::shared_ptr<ShopDailyGemsContext>> DailyGems{this, "DailyGems"};
    engine::binding::Collection<std::shared_ptr<ShopBoostContext>> Boosts{this, "Boosts"};
    engine::binding::Collection<std::shared_ptr<ShopTimewarpContext>> Timewarps{this, "Timewarps"};
    engine::binding::Property<std::shared_ptr<ShopVideoCharacterContext>> VideoCharacterBundle{this,
                                                                                               "VideoCharacterBundle"};
    engine::binding::Collection<std::shared_ptr<ShopCharacterBundleContext>> CharacterBundles{this,
                                                                                              "CharacterBundles"};
    engine::binding::Property<std::shared_ptr<ShopMultiplierOfferContext>> MultiplierOffer{this, "MultiplierOffer"};
    engine::binding::Property<std::shared_ptr<ShopBundleOfferContext>> ShopBundleOffer{this, "ShopBundleOffer"};
    engine::binding::Property<bool> SkuPromoRunning{this, "SkuPromoRunning", false};
    engine::binding::Property<bool> PromoEffectRunning{this, "PromoEffectRunning", false};
    engine::binding::Property<bool> IncomePromoRunning{this, "IncomePromoRunning", false};
    engine::binding::Property<bool> AnyPromoRunning{this, "AnyPromoRunning", false};
    engine::binding::Property<bool> ShowFreeCharacterPack{this, "ShowFreeCharacterPack", false};
    engine::binding::Property<bool> ShowFreeBadge{this, "ShowFreeBadge", false};
    engine::binding::Property<bool> ShowNewBadge{this, "ShowNewBadge", false};
    engine::binding::Property<std::shared_ptr<ShopMultiplierOfferContext>> PremiumMultiplier{this,
                                                                                             "PremiumMultiplier"};
    engine::binding::Property<bool> RebuildLayout{this, "RebuildLayout", false};

    engine::binding::Command OnShopOpenedCommand{this, "OnShopOpened", [this] { OnShopOpened(); }};
    engine::binding::Command OpenDailyRewardCommand{this, "OpenDailyReward", [this] { OpenDailyReward(); }};

    void Update(float elapsed);
    // Reports each promotion the shop shows as opened: bundle, premium sale,
    // multiplier, in this order.
    void OnShopOpened();
    void OpenDailyReward();
    // Makes, drops and refreshes the limited-time offers.
    void CheckSpecialOffers();

    // The holder has been replaced: no more news reach this tab.
    void StopListening();

private:
    void buildRows();
    void updateEventPack();
    void relayout();
    // false, true, false: bound views see the flag go off.
    static void clearFlag(engine::binding::Property<bool>& flag);
    bool shopUnlocked() const;

    QelGameContext* gameContext;
    bool hasEventProducts = false;
    std::shared_ptr<ShopCharacterBundleContext> eventProductPack;
    // The event whose missing table entry or pack was reported.
    std::string reportedEvent;
    engine::Connection newsConnection;
};

}  // namespace qel::display
