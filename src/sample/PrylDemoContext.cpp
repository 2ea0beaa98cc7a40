/*
 * Polls the game and the framework's services on each Update and copies what it finds into bound
 * properties, while commands run the private methods that change the game, start a video, buy or
 * save. The factory rows and premium items are created once in the constructor and then updated in
 * place. The next level reward is looked up in the constructor and again after progressLevel, not
 * in Update. The game model, the data manager and the platform manager may each be null, so they
 * are tested before use.
 */
#include "sample/PrylDemoContext.h"

#include <cmath>

#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/DataManager.h"
#include "framework/KeyNotFoundError.h"
#include "framework/LocaHelper.h"
#include "framework/PrylMain.h"
#include "framework/VideoRewardManager.h"
#include "platform/PlatformManager.h"
#include "platform/PrivacyHelper.h"
#include "sample/DemoGame.h"
#include "widgets/OptionsContext.h"

namespace pryl::demo {

namespace {

std::string timeText(double seconds) {
    return LocaHelper::AsTimeString(static_cast<float>(seconds), true, false, false);
}

const char* boolText(bool value) { return value ? "True" : "False"; }

}  // namespace

const std::vector<std::string>& PrylDemoContext::PremiumItemNames() {
    static const std::vector<std::string> names = {"MoneyBoost", "MoneyBoostXL", "MoneySmall", "MoneyMedium",
                                                   "RandomLoot"};
    return names;
}

const std::vector<std::string>& PrylDemoContext::PRIVACY_PARTS() {
    // Built on the first call and then shared; the order of the options screen's parts is kept.
    static const std::vector<std::string> parts = [] {
        std::vector<std::string> list;
        for (const char* key : OptionsContext::PRIVACY_PARTS)
            if (std::string_view(key) != "PrivacyTailoredAds") list.emplace_back(key);
        return list;
    }();
    return parts;
}

void PrylDemoContext::VideoBoostReward::OnAfterVideo(bool success) {
    engine::Log::Info(std::string("VideoBoost OnAfterVideo ") + boolText(success));
}

// The argument is moved into the member before the body runs, so the body has to use model;
// gameModel is null by then.
PrylDemoContext::PrylDemoContext(std::shared_ptr<DemoGame> gameModel) : model(std::move(gameModel)) {
    for (std::size_t i = 0; i < DemoGame::FACTORY_COUNT; ++i) Factories.Add(std::make_shared<FactoryContext>(model, i));
    updateNextLevelUnlock();
    for (const auto& name : PremiumItemNames()) PremiumItems.Add(std::make_shared<ItemContext>(name));
    // Without an application or data manager the reward is not registered, but the rest of the
    // screen is still built.
    if (auto* app = PrylMain<>::Instance(); app && app->DataManager())
        VideoRewardManager::Of(*app->DataManager()).RegisterVideoReward(videoBoostReward);
    PrivacyPolicy = PrivacyHelper::BuildPrivacyString(PRIVACY_PARTS(), PrivacyIndent);
}

// The reward leaves the video manager with its own destructor.
PrylDemoContext::~PrylDemoContext() = default;

void PrylDemoContext::Update(float elapsed) {
    // With no save loaded, the last money value stays.
    if (model && model->SaveData()) CurrentMoney = model->SaveData()->Money;
    for (const auto& factory : Factories) factory->Update(elapsed);
    PremiumCurrency = ItemAmount(PremiumItem);
    // The amounts of the two boost items are read as seconds left.
    BoostRemaining = timeText(ItemAmount(BoostItem));
    Boost2Remaining = timeText(ItemAmount(Boost2Item));
    FreeBoosts = ItemAmount(VideoBoostReward::Id);
    // -1 stands for an unknown time. It stays when no data manager is loaded or the id is not
    // found, and the text is then empty, as it is for an infinite or NaN time. A time of 0 still
    // gives a "Next in " text.
    double nextBoost = -1;
    if (auto* data = LoadedDataManager()) {
        try {
            nextBoost = data->GetTimeToNextChange(VideoBoostReward::Id);
        } catch (const KeyNotFoundError&) {
        }
    }
    NextFreeBoost = nextBoost < 0 || !std::isfinite(nextBoost) ? std::string() : "Next in " + timeText(nextBoost);
    for (const auto& item : PremiumItems) item->Update(elapsed);
    auto* platform = AppPlatformManager();
    IsAdAvailable = platform && platform->IsAdAvailableForPlacement(std::string(AdPlacement));
    // Without a platform the prices keep their last texts, whereas IsAdAvailable has just become
    // false.
    if (platform) {
        Tier1Price = platform->GetAsRealMoneyString(Tier1Product).first;
        Tier2Price = platform->GetAsRealMoneyString(Tier2Product).first;
    }
}

// Finds the lowest level whose reward item has an amount above zero. With amounts 0, 1, 0, 1, 0
// for levels 1 to 5 the loop stops at 2; with five zeros the result is -1.
void PrylDemoContext::updateNextLevelUnlock() {
    std::int32_t next = -1;
    for (int n = 1; n <= RewardLevels; ++n) {
        if (ItemAmount(RewardLevelItem + std::to_string(n)) > 0) {
            next = n;
            break;
        }
    }
    NextLevelUnlock = next;
}

// With NextLevelUnlock at 2 this executes the transaction "RewardLevel2" and then scans again from
// level 1. The scan also follows an unknown id, which is logged here instead of being thrown out
// of the command.
void PrylDemoContext::progressLevel() {
    if (NextLevelUnlock.Get() == -1) return;
    if (auto* data = LoadedDataManager()) {
        try {
            data->ExecuteTransaction(RewardLevelItem + std::to_string(NextLevelUnlock.Get()), false, true, 1);
        } catch (const KeyNotFoundError& e) {
            engine::Log::Error(std::string("PrylDemoContext::OnProgressLevel ") + e.what());
        }
    }
    updateNextLevelUnlock();
}

void PrylDemoContext::save() {
    auto* data = LoadedDataManager();
    if (!data) {
        engine::Log::Info("Cloud save failed!");
        return;
    }
    // Set before the call: an answer that came inside SaveToCloud would otherwise be overwritten
    // and leave the flag on.
    SaveInProgress = true;
    // The callback may outlive this object, so it keeps a weak reference to the token and writes
    // the member only while the token lives. Its log line uses no member and runs either way.
    std::weak_ptr<int> alive = lifeToken;
    data->SaveToCloud([this, alive](bool /*local*/, bool remote) {
        engine::Log::Info(remote ? "Saved to cloud!" : "Cloud save failed!");
        if (!alive.expired()) SaveInProgress = false;
    });
}

// Edits the loaded save in place without calling save(). CurrentMoney shows the new amount at the
// next Update.
void PrylDemoContext::reset() {
    if (!model || !model->SaveData()) return;
    auto& save = *model->SaveData();
    save.Money = DemoGame::NEW_GAME_MONEY;
    for (auto& level : save.UpgradeLevel) level = 0;
}

// The model gets the whole hour as one step, not as many small frames.
void PrylDemoContext::timeWarp() {
    if (model) model->Update(TimeWarpSeconds);
}

// The item amount is the number of free boosts left, and at zero no video starts. The amount is
// not lowered here, since the reward's transaction runs only after a successful video.
void PrylDemoContext::videoBoost() {
    if (ItemAmount(VideoBoostReward::Id) <= 0) return;
    if (auto* manager = VideoRewardManager::Instance()) manager->StartRewardedVideo(videoBoostReward);
}

void PrylDemoContext::purchase(const std::string& productId) {
    engine::Log::Info("purchaseIAP" + productId);
    auto* platform = AppPlatformManager();
    if (!platform) return;
    // The answer is only logged, so it may come after this screen is gone.
    platform->Purchase(productId, [](bool success, bool validated, const std::optional<std::string>& transactionId) {
        engine::Log::Info(std::string("onAfterPurchase ") + boolText(success) + ", " + boolText(validated) + ", " +
                          transactionId.value_or(""));
    });
}

void PrylDemoContext::setShowSavePopup(bool show) {
    ShowSavePopup = show;
    ShowUIBlocker = show;
}

void PrylDemoContext::setShowPrivacyPolicy(bool show) {
    ShowPrivacyPolicy = show;
    ShowUIBlocker = show;
}

// Both setters also clear ShowUIBlocker, so the order of these two calls does not matter.
void PrylDemoContext::closePopups() {
    setShowPrivacyPolicy(false);
    setShowSavePopup(false);
}

}  // namespace pryl::demo
