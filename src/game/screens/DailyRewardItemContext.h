#pragma once
// One reward line of a calendar day: what the day pays (a resource and its
// amount), or, for a VIP line, what a network VIP gets on top. The owning day
// ticks it; it follows the day's taken state and the player's VIP rank.
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace qel::display {

class DailyRewardDayContext;

class DailyRewardItemContext : public pryl::UpdatedContext {
public:
    // The title and icon come from the game's resources table; an id missing
    // there is logged and shown by its id, without an icon.
    DailyRewardItemContext(DailyRewardDayContext* day, const std::string& resourceId, int amount, bool isVip);

    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> Icon{this, "Icon"};
    engine::binding::Property<int> Amount{this, "Amount", 0};
    engine::binding::Property<bool> IsVip{this, "IsVip", false};
    engine::binding::Property<bool> HasBeenCollected{this, "HasBeenCollected", false};
    engine::binding::Property<bool> VipReached{this, "VipReached", false};

    engine::binding::Command OpenKazVipCommand{this, "OpenKazVip", [this] { OpenKazVip(); }};

    // HasBeenCollected from the day; VipReached: always for a plain line, for
    // a VIP line while the network user has a VIP rank above 0.
    void Update(float elapsed) override;
    // The network hub on its VIP page.
    void OpenKazVip();

private:
    DailyRewardDayContext* day;
};

}  // namespace qel::display
