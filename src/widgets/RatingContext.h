#pragma once
// The screen model of the rating entry and the popup "Rating", in the form
// the game's root needs so far: it reads the reward (the first result of the
// transaction "RatingReward"), sets itself up from the rating items, and each
// frame decides whether the entry may show. The star, feedback and decline
// steps come with the rating popup itself.
//
// Its state is three inventory items: "RatingReward" (held until the reward
// is paid), "RatingDue" (held when the rating is due) and "RatingDeclined"
// (the declines). The entry shows while the reward is held, there have been
// at most two declines, "RatingDue" is held and the item of the remote
// "RatingUnlockTransaction" has run out. Ids the data do not define count as
// not held.
#include <functional>
#include <string_view>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace pryl {

class PopupManager;

class RatingContext : public UpdatedContext {
public:
    static constexpr const char* PopupName = "Rating";
    static constexpr const char* ratingRewardTransaction = "RatingReward";
    static constexpr const char* ratingDueTransaction = "RatingDue";
    static constexpr const char* ratingDeclinedTransaction = "RatingDeclined";
    static constexpr int maxDeclines = 2;

    // Without a close action, closing goes through the popup manager.
    RatingContext(PopupManager* popupManager, std::function<void()> closePopupAction);

    engine::binding::Property<bool> RatingAvailable{this, "RatingAvailable", false};
    engine::binding::Property<bool> ShowRatingPopup{this, "ShowRatingPopup", false};
    engine::binding::Property<double> PremiumReward{this, "PremiumReward", 0.0};
    engine::binding::Property<bool> ShowStars{this, "ShowStars", false};
    engine::binding::Property<bool> ShowStoreRating{this, "ShowStoreRating", false};
    engine::binding::Property<bool> ShowFeedback{this, "ShowFeedback", false};
    engine::binding::Property<bool> ShowNeverOption{this, "ShowNeverOption", false};
    engine::binding::Property<int> Stars{this, "Stars", 0};
    engine::binding::Property<int> Feedback{this, "Feedback", 0};

    void Update(float elapsed) override;

private:
    void setUp();
    static int heldAmount(std::string_view item);

    PopupManager* popupManager;
    std::function<void()> closePopupAction;
    bool rewardNotConsumed = false;
};

}  // namespace pryl
