#pragma once
// A timewarp row of the shop tab (transactions tagged "Timewarp"; the amount
// of the first result is the length in seconds). Its header shows what the
// timewarp pays in every world (main world first, then "<br>" and the event
// world), the length as a duration.
//
// A timewarp pays what an absence of its length pays: GetIncome is the
// game's own rate credit (the world's currency rate of the last simulation,
// every bonus in it, times the seconds), and using one (UseTimewarp) runs
// one game step of that length without offline capture, so the money
// arrives at once. The step runs only when the timewarp was consumed; the
// inventory's timewarps are refreshed after every use. The use popup never
// offers the event world.
#include <string>

#include "engine/binding/Property.h"
#include "game/screens/ShopUsableItemContext.h"

namespace qel::display {

class ShopTimewarpContext : public ShopUsableItemContext {
public:
    ShopTimewarpContext(QelGameContext* gameContext, const std::string& transactionId);

    engine::binding::Property<std::string> TimeString{this, "TimeString"};
    engine::binding::Property<std::string> Header{this, "Header"};

    // Header and TimeString; the worlds not shown are ticked (once a frame
    // for all timewarp rows together).
    void Update(float elapsed);

    // The timewarp's length: its first result's amount; 0 when it has none.
    static float LengthOf(const std::string& timewarpId);
    // The currency the world earns in `seconds`; 0 for a world without
    // simulation entry or rate.
    static double GetIncome(double timewarpTime, const std::string& worldId);
    // The income of `seconds` in every world map of the root.
    static std::string HeaderText(QelGameContext& root, float seconds);
    // The row tick shared with the inventory's rows.
    static void UpdateRow(QelGameContext* root, float seconds, float elapsed, engine::binding::Property<std::string>& header,
                          engine::binding::Property<std::string>& timeString);
    static void UseTimewarp(QelGameContext* root, const std::string& timewarpId);

protected:
    bool offersEventWorld() const override { return false; }
    void use(bool) override { UseTimewarp(root, TransactionId); }
    void refreshInventory() override;

private:
    float seconds;
};

}  // namespace qel::display
