#pragma once
// The popup "EventJoin": join the running event for free, or with one of its
// two start packs bought with premium. The packs are named after the event
// with every digit and "-" removed ("Harvest-2024" -> "HarvestStartPack1").
// After joining, the top popup closes and the event button's dispatcher
// takes the player into the event world.
//
// Premium short of a pack's price opens the premium box and changes nothing;
// a purchase the data manager refuses joins nothing either. A pack missing
// from the design shows price 0 and no items and cannot be bought.
#include <memory>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "game/screens/EventBaseContext.h"
#include "game/screens/EventJoinPremiumItem.h"

namespace qel::display {

class EventJoinContext : public EventBaseContext {
public:
    static constexpr const char* PopupName = "EventJoin";

    EventJoinContext(const std::string& eventName, QelGameContext* root, pryl::PopupManager* popupManager,
                     pryl::EventManager* eventManager);

    engine::binding::Property<double> Bundle1Price{this, "Bundle1Price", 0.0};
    engine::binding::Property<double> Bundle2Price{this, "Bundle2Price", 0.0};
    engine::binding::Collection<std::shared_ptr<EventJoinPremiumItem>> Bundle1Rewards{this, "Bundle1Rewards"};
    engine::binding::Collection<std::shared_ptr<EventJoinPremiumItem>> Bundle2Rewards{this, "Bundle2Rewards"};
    engine::binding::Command JoinEventCommand{this, "JoinEvent", [this] { JoinEvent(); }};
    engine::binding::Command JoinEventBundle1Command{this, "JoinEventBundle1", [this] { JoinEventBundle1(); }};
    engine::binding::Command JoinEventBundle2Command{this, "JoinEventBundle2", [this] { JoinEventBundle2(); }};

    // The start pack's transaction id: the event name without digits and
    // "-", then "StartPack" and the number.
    static std::string StartPackId(const std::string& eventName, int number);

    void JoinEvent();
    void JoinEventBundle1();
    void JoinEventBundle2();
    void PremiumJoin(double price, const std::string& pack);

private:
    void fillPack(const std::string& pack, engine::binding::Property<double>& price,
                  engine::binding::Collection<std::shared_ptr<EventJoinPremiumItem>>& rewards);

    QelGameContext* root;
    std::string bundle1Definition;
    std::string bundle2Definition;
};

}  // namespace qel::display
