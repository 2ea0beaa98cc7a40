#include "framework/InfoPopupContext.h"

#include <span>
#include <utility>

#include "engine/Localization.h"
#include "framework/CultureInfo.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "framework/TextFormat.h"

namespace pryl {

InfoPopupContext::InfoPopupContext(PopupManager* popupManager, InfoTypes infoType, std::vector<std::string> args)
    : popupManager(popupManager), infoType(infoType) {
    SetInfo(infoType, std::move(args));
}

void InfoPopupContext::SetInfo(InfoTypes type, std::vector<std::string> args) {
    infoType = type;
    if (type == InfoTypes::HIDE_INFO) {
        Text = std::nullopt;
        Header = std::nullopt;
        // The hide request is about the info popup, whatever else is on top.
        if (popupManager) popupManager->ClosePopup(PopupName);
        return;
    }
    auto& loca = engine::Localization::Instance();
    const std::string name = engine::EnumName(type);
    const std::string headerKey = name + "_Header";
    const std::string textKey = name + "_Text";
    Header = LocaHelper::TranslateOrKey(headerKey);
    auto text = loca.Translate(textKey);
    if (!text) {
        Text = textKey;
        return;
    }
    if (args.empty()) {
        Text = *text;
        return;
    }
    std::vector<FormatArg> values;
    values.reserve(args.size());
    for (auto& a : args) values.emplace_back(loca.Translate(a).value_or(std::move(a)));
    // A translation whose placeholders cannot be filled shows as written.
    Text = TextFormat::Format(CultureInfo::Invariant(), *text, std::span<const FormatArg>(values));
}

void InfoPopupContext::closePopup() {
    if (popupManager) popupManager->ClosePopup(PopupName);
}

}  // namespace pryl
