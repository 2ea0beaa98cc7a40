#pragma once
// The screen model of the message popup "Generic": a title key (the view
// translates it) and a text, the translation of a key (or the key itself)
// with its placeholders {0}, {1}, ... filled from the arguments. Closing it
// calls the caller back with true, when the caller gave a callback.
//
// A text whose placeholders cannot be filled (malformed, or more than the
// arguments) is shown as it is written, never an error. While its callback is
// due, a second "Generic" waits behind this one (PopupCallbackContext).
#include <functional>
#include <string>
#include <vector>

#include "engine/binding/Command.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"
#include "framework/PopupCallbackContext.h"
#include "framework/TextFormat.h"

namespace pryl {

class PopupManager;

class GenericPopupContext : public engine::binding::Context, public PopupCallbackContext {
public:
    static constexpr const char* PopupName = "Generic";
    using ConfirmCallback = std::function<void(bool)>;

    GenericPopupContext(PopupManager* popupManager, std::string title, std::string text,
                        std::vector<FormatArg> args = {});
    GenericPopupContext(PopupManager* popupManager, std::string title, std::string text, ConfirmCallback onClosePopup,
                        std::vector<FormatArg> args = {});

    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> Text{this, "Text"};
    engine::binding::Command ClosePopup{this, "ClosePopup", [this] { closePopup(); }};

    void Replace(const std::string& title, const std::string& text, const std::vector<FormatArg>& args = {});

    bool AwaitsAnswer() const override { return onClosePopup && !answered; }

private:
    void closePopup();

    PopupManager* popupManager;
    ConfirmCallback onClosePopup;
    bool answered = false;
};

}  // namespace pryl
