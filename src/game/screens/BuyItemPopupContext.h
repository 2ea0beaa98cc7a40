#pragma once
// The popup "BuyItem": buy a boost or a timewarp, or buy it and use it at
// once. The text is the translation of its key (the key itself without one)
// with {0} empty, {1} the amount and {2} the product's price in the short
// number format. Each answer calls its callback with true, then closes the
// popup; aborting only closes it.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"

namespace pryl {
class PopupManager;
}

namespace qel::display {

class BuyItemPopupContext : public engine::binding::Context {
public:
    static constexpr const char* PopupName = "BuyItem";
    using Answer = std::function<void(bool confirmed)>;

    BuyItemPopupContext(pryl::PopupManager* popupManager, const std::string& title, std::int32_t amount,
                        const std::string& text, const std::string& product, Answer onBuy, Answer onBuyAndUse);

    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> Text{this, "Text"};
    engine::binding::Command OnBuyCommand{this, "OnBuy", [this] { OnBuy(); }};
    engine::binding::Command OnBuyAndUseCommand{this, "OnBuyAndUse", [this] { OnBuyAndUse(); }};
    engine::binding::Command OnAbortCommand{this, "OnAbort", [this] { OnAbort(); }};

    void OnBuy();
    void OnBuyAndUse();
    void OnAbort();

private:
    void answer(const Answer& callback);

    pryl::PopupManager* popupManager;
    Answer onBuy;
    Answer onBuyAndUse;
};

}  // namespace qel::display
