#include "framework/InfoPopupContext.h"

#include <utility>

#include "engine/Localization.h"
#include "framework/PopupManager.h"

namespace pryl {

namespace {

// Puts the arguments into the placeholders {0}, {1}, ...; a placeholder
// without argument stays as written.
std::string FormatPlaceholders(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            std::size_t close = text.find('}', i + 1);
            if (close != std::string::npos && close > i + 1) {
                std::string digits = text.substr(i + 1, close - i - 1);
                bool numeric = digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 4;
                if (numeric) {
                    std::size_t index = std::stoul(digits);
                    if (index < args.size()) {
                        out += args[index];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

InfoPopupContext::InfoPopupContext(PopupManager* popupManager, InfoTypes infoType, std::vector<std::string> args)
    : popupManager(popupManager), infoType(infoType) {
    SetInfo(infoType, std::move(args));
}

void InfoPopupContext::SetInfo(InfoTypes type, std::vector<std::string> args) {
    infoType = type;
    if (type == InfoTypes::HIDE_INFO) {
        Text = std::nullopt;
        Header = std::nullopt;
        if (popupManager) popupManager->ClosePopup(PopupName);
        return;
    }
    auto& loca = engine::Localization::Instance();
    const std::string name = engine::EnumName(type);
    const std::string headerKey = name + "_Header";
    const std::string textKey = name + "_Text";
    Header = loca.Translate(headerKey).value_or(headerKey);
    auto text = loca.Translate(textKey);
    if (!text) {
        Text = textKey;
        return;
    }
    if (args.empty()) {
        Text = *text;
        return;
    }
    for (auto& a : args)
        if (auto t = loca.Translate(a)) a = *t;
    Text = FormatPlaceholders(*text, args);
}

void InfoPopupContext::closePopup() {
    if (popupManager) popupManager->ClosePopup(PopupName);
}

}  // namespace pryl
