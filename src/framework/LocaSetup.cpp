#include "framework/LocaSetup.h"

#include <algorithm>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/LocaHelper.h"

namespace pryl {

namespace {

std::vector<std::string> SplitAtComma(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

}  // namespace

std::string LocaSetup::StartLanguage(const std::string& deviceCode, const std::vector<std::string>& configured) {
    static const std::pair<const char*, const char*> byCode[] = {
        {"DE", "German"},     {"RU", "Russian"}, {"FR", "French"},
        {"PT", "Portuguese"}, {"IT", "Italian"}, {"ES", "Spanish"},
    };
    for (auto& [code, language] : byCode)
        if (deviceCode == code && std::find(configured.begin(), configured.end(), language) != configured.end())
            return language;
    return "English";
}

void LocaSetup::Awake() {
    auto& loca = engine::Localization::Instance();
    const auto configured =
        SplitAtComma(Constants::Instance().Get(Constants::Type::Languages).value_or(std::string()));
    for (const auto& language : configured)
        if (!loca.HasLanguage(language))
            engine::Log::Error("Language defined in consts, but no loca found: " + language);
    loca.SetLanguage(StartLanguage(LocaHelper::Get2LetterISOCodeFromSystemLanguage(), configured));
    LocaHelper::ResetCulture();
}

}  // namespace pryl
