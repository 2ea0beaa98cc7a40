#pragma once
// The screen model of the rating entry and the popup "Rating": a one-time
// reward in premium currency for rating the game. The player picks one to
// five stars; five lead to the store's rating page, fewer to a short feedback
// choice. Either way the reward is paid, once. The player may decline twice;
// the third decline is the final refusal and ends the prompt for good.
//
// Its whole state is three inventory items, changed only by transactions, so
// it is saved and synchronised with the rest of the economy: "RatingReward"
// (held until the reward is paid; consuming it pays the premium currency),
// "RatingDue" (held when the rating is due) and "RatingDeclined" (the
// declines). The entry shows while the reward is held, there have been at most
// two declines, "RatingDue" is held and the item of the remote
// "RatingUnlockTransaction" has run out. Ids the data do not define count as
// not held.
//
// After the store step the reward is paid by the update 1 s later, so it
// arrives when the player is back from the store. A reward that is no longer
// held is never paid again, whatever the view taps.
#include <functional>
#include <string>
#include <string_view>

#include "engine/binding/Command.h"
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
    static constexpr int maxStars = 5;
    // Seconds from the store step to the reward.
    static constexpr float timeToReward = 1.0f;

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

    engine::binding::Command OnOpenRatingPopup{this, "OnOpenRatingPopup", [this] { openPopup(); }};
    engine::binding::Command OnConfirmStars{this, "OnConfirmStars", [this] { confirmStars(); }};
    engine::binding::Command OnSendFeedback{this, "OnSendFeedback", [this] { sendFeedback(); }};
    engine::binding::Command OnStoreRating{this, "OnStoreRating", [this] { storeRating(); }};
    engine::binding::Command OnDecline{this, "OnDecline", [this] { decline(); }};

    // The star button's value: a whole number from 1 to 5 as text; anything
    // else is refused with a warning.
    void OnStars(const std::string& stars);
    // The feedback option's value: a whole number as text.
    void OnFeedback(const std::string& feedback);

    // The reward timer after the store step, else whether the entry may show.
    void Update(float elapsed) override;

private:
    void setUp();
    void openPopup();
    void confirmStars();
    void sendFeedback();
    void storeRating();
    void decline();
    void payReward();
    void closePopup();
    static int heldAmount(std::string_view item);
    // Executes one unit; false (logged) when there is no data or the data refused it.
    static bool execute(std::string_view transactionId, bool buy, bool consume);

    PopupManager* popupManager;
    std::function<void()> closePopupAction;
    bool rewardNotConsumed = false;
    float ratingDoneTimer = 0;
};

}  // namespace pryl
