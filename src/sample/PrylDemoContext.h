/*
 * Holds the state that a view binds to and the commands that it sends back. Update refreshes the
 * money, boost, ad and price values, while the popup flags, SaveInProgress and NextLevelUnlock
 * change through commands and their answers. The commands capture this and call the private
 * methods, so the object must outlive their use and stay at its address.
 */
#pragma once
// The sample game's one screen: money, the factory rows, the premium items,
// the timed boosts, the rewarded-video boost, the level rewards, two test
// purchases, the cloud save and the privacy notice.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/RootContext.h"
#include "framework/VideoReward.h"
#include "sample/FactoryContext.h"
#include "sample/ItemContext.h"

namespace pryl::demo {

class DemoGame;

class PrylDemoContext : public pryl::RootContext {
public:
    // The rewarded video that grants a free boost; its transaction is
    // executed by the video reward manager once the video succeeded.
    class VideoBoostReward : public pryl::VideoReward {
    public:
        // One id serves as reward, placement and transaction. The context also uses it as the item
        // whose amount is FreeBoosts and whose next change is shown in NextFreeBoost.
        static constexpr const char* Id = "VideoBoost";
        std::string RewardId() const override { return Id; }
        std::string Placement() const override { return Id; }
        std::optional<std::string> TransactionId() const override { return std::string(Id); }
        void OnAfterVideo(bool success) override;
    };

    static constexpr const char* PremiumItem = "Premium";
    static constexpr const char* BoostItem = "MoneyBoostEffect";
    static constexpr const char* Boost2Item = "MoneyBoostEffect2";
    // A prefix, not a full id: the level number is appended, so level 3 is "RewardLevel3".
    static constexpr const char* RewardLevelItem = "RewardLevel";
    // The highest level number, included in the scan, which starts at 1. Raising it requires
    // matching items and transactions in the game's data.
    static constexpr int RewardLevels = 5;
    static constexpr const char* AdPlacement = "DefaultRewardedVideo";
    static constexpr const char* Tier1Product = "TestIAP1";
    static constexpr const char* Tier2Product = "TestIAP2";
    // One hour, passed to the model's Update in a single call.
    static constexpr float TimeWarpSeconds = 3600.0f;
    static constexpr int PrivacyIndent = 30;
    // The premium items, in the order shown.
    static const std::vector<std::string>& PremiumItemNames();
    // The options screen's privacy notice without its tailored-ads part.
    static const std::vector<std::string>& PRIVACY_PARTS();

    engine::binding::Property<double> CurrentMoney{this, "CurrentMoney", 0.0};
    engine::binding::Property<bool> SaveInProgress{this, "SaveInProgress", false};
    engine::binding::Property<std::int32_t> PremiumCurrency{this, "PremiumCurrency", 0};
    // The level that OnProgressLevel will claim, from 1 to RewardLevels, or -1 when none is
    // waiting; at -1 the command does nothing.
    engine::binding::Property<std::int32_t> NextLevelUnlock{this, "NextLevelUnlock", -1};
    engine::binding::Property<std::string> BoostRemaining{this, "BoostRemaining", std::string()};
    engine::binding::Property<std::string> Boost2Remaining{this, "Boost2Remaining", std::string()};
    engine::binding::Property<std::int32_t> FreeBoosts{this, "FreeBoosts", 0};
    // Empty when no next boost time is known, so a view can show it without a further test.
    engine::binding::Property<std::string> NextFreeBoost{this, "NextFreeBoost", std::string()};
    // Shared by both popups: opening either one sets it, and OnClosePopups clears it together with
    // both popup flags.
    engine::binding::Property<bool> ShowUIBlocker{this, "ShowUIBlocker", false};
    engine::binding::Property<bool> ShowSavePopup{this, "ShowSavePopup", false};
    // One row for each index from 0 to FACTORY_COUNT - 1, in that order, sharing this screen's
    // model.
    engine::binding::Collection<std::shared_ptr<FactoryContext>> Factories{this, "Factories"};
    engine::binding::Collection<std::shared_ptr<ItemContext>> PremiumItems{this, "PremiumItems"};
    // Built once in the constructor; Update does not touch it.
    engine::binding::Property<std::string> PrivacyPolicy{this, "PrivacyPolicy", std::string()};
    engine::binding::Property<bool> ShowPrivacyPolicy{this, "ShowPrivacyPolicy", false};
    engine::binding::Property<bool> IsAdAvailable{this, "IsAdAvailable", false};
    engine::binding::Property<std::string> Tier1Price{this, "Tier1Price", std::string()};
    engine::binding::Property<std::string> Tier2Price{this, "Tier2Price", std::string()};

    // The lambdas read members declared further down, such as model. That works because they run
    // when the command is executed, not while the members are being constructed.
    engine::binding::Command OnSave{this, "OnSave", [this] { save(); }};
    engine::binding::Command OnReset{this, "OnReset", [this] { reset(); }};
    engine::binding::Command OnTimeWarp{this, "OnTimeWarp", [this] { timeWarp(); }};
    engine::binding::Command OnProgressLevel{this, "OnProgressLevel", [this] { progressLevel(); }};
    engine::binding::Command OnVideoBoost{this, "OnVideoBoost", [this] { videoBoost(); }};
    engine::binding::Command OnSavePopup{this, "OnSavePopup", [this] { setShowSavePopup(true); }};
    engine::binding::Command OnPrivacyPolicy{this, "OnPrivacyPolicy", [this] { setShowPrivacyPolicy(true); }};
    engine::binding::Command OnClosePopups{this, "OnClosePopups", [this] { closePopups(); }};
    engine::binding::Command OnIAPTier1{this, "OnIAPTier1", [this] { purchase(Tier1Product); }};
    engine::binding::Command OnIAPTier2{this, "OnIAPTier2", [this] { purchase(Tier2Product); }};

    explicit PrylDemoContext(std::shared_ptr<DemoGame> model);
    ~PrylDemoContext() override;

    void Update(float elapsed) override;
    // True from the start, because the constructor has already filled the rows, items and privacy
    // text.
    bool Initialized() const override { return true; }

    // May hold null; the methods here that use the model's save or Update test it first.
    const std::shared_ptr<DemoGame>& Model() const { return model; }
    // The reference is to a member and ends with this screen model.
    pryl::VideoReward& VideoBoost() { return videoBoostReward; }

private:
    void updateNextLevelUnlock();
    void save();
    void reset();
    void timeWarp();
    void progressLevel();
    void videoBoost();
    void purchase(const std::string& productId);
    // The blocker follows the popup flag set last.
    void setShowSavePopup(bool show);
    // Takes over the blocker as well: showing one popup does not hide the other.
    void setShowPrivacyPolicy(bool show);
    void closePopups();

    // Shared with the factory rows, which may keep the model alive beyond this object.
    std::shared_ptr<DemoGame> model;
    // The same object is registered in the constructor and passed on by videoBoost(), so it has to
    // be a member and not a temporary.
    VideoBoostReward videoBoostReward;
    // Answers that come after this screen model is gone see it expired.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};

}  // namespace pryl::demo
