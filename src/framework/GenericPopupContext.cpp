#include "framework/GenericPopupContext.h"

#include <span>
#include <utility>

#include "framework/CultureInfo.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"

namespace pryl {

GenericPopupContext::GenericPopupContext(PopupManager* popupManager, std::string title, std::string text,
                                         std::vector<FormatArg> args)
    : GenericPopupContext(popupManager, std::move(title), std::move(text), nullptr, std::move(args)) {}

GenericPopupContext::GenericPopupContext(PopupManager* popupManager, std::string title, std::string text,
                                         ConfirmCallback onClosePopup, std::vector<FormatArg> args)
    : popupManager(popupManager), onClosePopup(std::move(onClosePopup)) {
    Replace(title, text, args);
}

void GenericPopupContext::Replace(const std::string& title, const std::string& text,
                                  const std::vector<FormatArg>& args) {
    Title = title;
    Text = TextFormat::Format(CultureInfo::Invariant(), LocaHelper::TranslateOrKey(text),
                              std::span<const FormatArg>(args));
}

void GenericPopupContext::closePopup() {
    if (onClosePopup && !answered) {
        answered = true;
        // A copy: the callback may replace this model's callback or drop the model.
        auto callback = onClosePopup;
        callback(true);
    }
    // The callback may have opened another "Generic" in this one's place;
    // that one stays.
    if (popupManager && popupManager->PopupContext(PopupName).get() == this) popupManager->ClosePopup(PopupName);
}

}  // namespace pryl
