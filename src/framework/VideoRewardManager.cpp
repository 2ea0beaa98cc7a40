#include "framework/VideoRewardManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "framework/DataManager.h"
#include "framework/InfoTypes.h"
#include "framework/KeyNotFoundError.h"
#include "framework/PrylMain.h"
#include "framework/VideoReward.h"
#include "framework/IPlatformManager.h"

namespace pryl {

namespace {
// Every live manager, so an offer that goes away can leave them all.
std::vector<VideoRewardManager*>& liveManagers() {
    static std::vector<VideoRewardManager*> managers;
    return managers;
}

void saveSettings() {
    // The started video must survive the application being killed.
    if (!engine::Settings::Main().Save()) engine::Log::Warning("VideoRewardManager: the stored settings were not saved");
}
}  // namespace

VideoRewardManager::VideoRewardManager() { liveManagers().push_back(this); }

VideoRewardManager::~VideoRewardManager() { std::erase(liveManagers(), this); }

VideoRewardManager& VideoRewardManager::Of(DataManager& dataManager) {
    return dataManager.gameObject().GetOrAddComponent<VideoRewardManager>();
}

VideoRewardManager* VideoRewardManager::Instance() {
    auto* main = PrylMain<>::Instance();
    if (!main || !main->DataManager()) return nullptr;
    return &Of(*main->DataManager());
}

void VideoRewardManager::ForgetEverywhere(const VideoReward& reward) {
    for (auto* manager : liveManagers()) std::erase(manager->videoRewards, &reward);
}

DataManager* VideoRewardManager::dataManager() const { return gameObject().GetComponent<DataManager>(); }

IPlatformManager* VideoRewardManager::platformManager() const {
    if (auto* data = dataManager(); data && data->Platform()) return data->Platform();
    if (auto* platform = gameObject().GetComponent<IPlatformManager>()) return platform;
    auto* main = PrylMain<>::Instance();
    return main ? main->Platform() : nullptr;
}

bool VideoRewardManager::registered(const VideoReward* reward) const {
    return std::find(videoRewards.begin(), videoRewards.end(), reward) != videoRewards.end();
}

// ---- offers ------------------------------------------------------------------------

void VideoRewardManager::RegisterVideoReward(VideoReward& reward) {
    const std::string id = reward.RewardId();
    auto same = std::find_if(videoRewards.begin(), videoRewards.end(),
                             [&](const VideoReward* r) { return r->RewardId() == id; });
    if (same != videoRewards.end()) {
        engine::Log::Info("Replacing existing video reward " + (*same)->RewardId() + " with " + id);
        videoRewards.erase(same);
    }
    // The same offer registered again moves to the end as well.
    std::erase(videoRewards, &reward);
    videoRewards.push_back(&reward);
}

bool VideoRewardManager::StartRewardedVideo(VideoReward& reward) {
    auto* platform = platformManager();
    const std::string placement = reward.Placement();
    if (!platform || !platform->IsAdAvailableForPlacement(placement)) return false;
    if (videoInProgress) {
        // Settled while "StartedVideo" still names its own offer.
        engine::Log::Warning("StartRewardedVideo " + reward.RewardId() +
                             " while a video is open: the open one ends as not shown");
        onAfterVideo(false);
    }
    videoInProgress = true;
    const std::uint64_t request = ++videoRequest;
    // Stored before the request: an end reported inside it must find the id.
    engine::Settings::Main().SetString(DataManager::STARTED_VIDEO_KEY, reward.RewardId());
    saveSettings();
    std::weak_ptr<int> alive = lifeToken;
    platform->ShowAd(placement, [this, alive, request](bool success) {
        if (!alive.expired() && request == videoRequest) onAfterVideo(success);
    });
    return true;
}

void VideoRewardManager::onAfterVideo(bool success) {
    videoInProgress = false;
    executeVideoReward(success);
}

void VideoRewardManager::executeVideoReward(bool success) {
    const std::string id = engine::Settings::Main().GetString(DataManager::STARTED_VIDEO_KEY, "");
    // A copy: an offer's callback may register, replace or discard offers.
    const std::vector<VideoReward*> offers = videoRewards;
    bool found = false;
    for (VideoReward* offer : offers) {
        if (!registered(offer) || offer->RewardId() != id) continue;
        found = true;
        offer->OnAfterVideo(success);
        if (registered(offer) && !offer->WaitForConfirmation()) ConfirmVideoReward(success, *offer);
    }
    // A failed video whose offer has gone is over: kept, it would be granted
    // as a success once the screen registers its offer again.
    if (!success && !found && !id.empty()) {
        engine::Settings::Main().DeleteKey(DataManager::STARTED_VIDEO_KEY);
        saveSettings();
    }
}

void VideoRewardManager::ConfirmVideoReward(bool success, VideoReward& reward) {
    auto& settings = engine::Settings::Main();
    const std::string startedId = settings.GetString(DataManager::STARTED_VIDEO_KEY, "");
    const std::string transactionId = reward.TransactionId().value_or("");
    auto* data = dataManager();

    if (success && data) {
        const bool rewardKnown = transactionId.empty() || data->ContainsTransactionDefinition(transactionId);
        const bool countKnown = data->ContainsTransactionDefinition(ADS_VIEWED);
        if (rewardKnown && countKnown) {
            // A refused execution is logged by the data manager; the video is
            // settled all the same.
            try {
                if (!transactionId.empty()) data->ExecuteTransaction(transactionId, false, true, 1);
                data->ExecuteTransaction(ADS_VIEWED, true, false, 1);
            } catch (const KeyNotFoundError& e) {
                // A definition the reward needs (a cost item) is missing: the
                // failed execution has been undone.
                engine::Log::Error("ConfirmVideoReward " + reward.RewardId() + ": " + e.what());
            }
        } else {
            engine::Log::Error("ConfirmVideoReward " + reward.RewardId() + ": no transaction definition " +
                               (rewardKnown ? std::string(ADS_VIEWED) : transactionId) + ", nothing granted");
        }
        settings.DeleteKey(DataManager::STARTED_VIDEO_KEY);
        saveSettings();
        return;
    }

    settings.DeleteKey(DataManager::STARTED_VIDEO_KEY);
    saveSettings();
    if (!success) {
        auto* main = PrylMain<>::Instance();
        if (main && main->IsReadyForInfoPopups()) main->ShowInfoPopup(InfoTypes::VIDEO_FAILED, {startedId, transactionId});
    }
}

// ---- a video the application was killed in ----------------------------------------------

void VideoRewardManager::Update(float) {
    auto* data = dataManager();
    if (!data || !data->DataLoaded() || !data->CurrentData || videoInProgress) return;
    if (engine::Settings::Main().HasKey(DataManager::STARTED_VIDEO_KEY)) executeVideoReward(true);
}

}  // namespace pryl
