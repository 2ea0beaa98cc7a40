#include "framework/GenericConfirmPopupContext.h"

#include <span>
#include <utility>

#include "framework/CultureInfo.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"

namespace pryl {

GenericConfirmPopupContext::GenericConfirmPopupContext(PopupManager* popupManager, const std::string& title,
                                                       const std::string& text, ConfirmCallback onClosePopup,
                                                       const std::vector<FormatArg>& args)
    : popupManager(popupManager) {
    Replace(title, text, std::move(onClosePopup), args);
}

void GenericConfirmPopupContext::Replace(const std::string& title, const std::string& text,
                                         ConfirmCallback onClosePopup, const std::vector<FormatArg>& args) {
    Title = LocaHelper::TranslateOrKey(title);
    OnClosePopup = std::move(onClosePopup);
    answered = false;
    Text = TextFormat::Format(CultureInfo::Invariant(), LocaHelper::TranslateOrKey(text),
                              std::span<const FormatArg>(args));
}

void GenericConfirmPopupContext::answer(bool confirmed) {
    if (OnClosePopup && !answered) {
        answered = true;
        // A copy: the callback may replace it or drop the model.
        auto callback = OnClosePopup;
        callback(confirmed);
    }
    close();
}

void GenericConfirmPopupContext::close() {
    // Closes only while this model is the one shown: a callback that closed
    // it already (and let a waiting question in) or opened another question
    // in its place keeps that one open.
    if (popupManager && popupManager->PopupContext(PopupName).get() == this) popupManager->ClosePopup(PopupName);
}

}  // namespace pryl
