#pragma once
// The screen model of the yes/no popup "GenericConfirm": title and text are
// translations of their keys (or the keys themselves), the text with its
// placeholders {0}, {1}, ... filled from the arguments. Confirming calls
// OnClosePopup(true), aborting OnClosePopup(false); the close button closes
// without an answer.
//
// A text whose placeholders cannot be filled is shown as it is written. While
// the answer is due, a second "GenericConfirm" waits behind this one
// (PopupCallbackContext), so each caller gets the player's own answer.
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

class GenericConfirmPopupContext : public engine::binding::Context, public PopupCallbackContext {
public:
    static constexpr const char* PopupName = "GenericConfirm";
    using ConfirmCallback = std::function<void(bool confirmed)>;

    GenericConfirmPopupContext(PopupManager* popupManager, const std::string& title, const std::string& text,
                               ConfirmCallback onClosePopup, const std::vector<FormatArg>& args = {});

    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> Text{this, "Text"};
    // May be null. Replace sets it anew.
    ConfirmCallback OnClosePopup;

    engine::binding::Command OnConfirm{this, "OnConfirm", [this] { answer(true); }};
    engine::binding::Command OnAbort{this, "OnAbort", [this] { answer(false); }};
    engine::binding::Command OnClose{this, "OnClose", [this] { close(); }};

    void Replace(const std::string& title, const std::string& text, ConfirmCallback onClosePopup,
                 const std::vector<FormatArg>& args = {});

    bool AwaitsAnswer() const override { return OnClosePopup && !answered; }

private:
    void answer(bool confirmed);
    void close();

    PopupManager* popupManager;
    bool answered = false;
};

}  // namespace pryl
