/*
 * Awake takes the configured language names, logs those without a localization, and sets the one
 * StartLanguage picks for the device code.
 */
#include "framework/LocaSetup.h"

#include <algorithm>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "framework/Constants.h"
#include "framework/LocaHelper.h"

namespace pryl {

namespace {

}  // namespace

// Matching is exact and case-sensitive: "DE" with {"English", "German"} gives "German", while
// "de", or "DE" with only {"English"}, gives "English".
std::string LocaSetup::StartLanguage(const std::string& deviceCode, const std::vector<std::string>& configured) {
    static const std::pair<const char*, const char*> byCode[] = {
        {"DE", "German"},     {"RU", "Russian"}, {"FR", "French"},
        {"PT", "Portuguese"}, {"IT", "Italian"}, {"ES", "Spanish"},
    };
    for (auto& [code, language] : byCode)
        if (deviceCode == code && std::find(configured.begin(), configured.end(), language) != configured.end())
            return language;
    // Also reached for an "EN" device, which needs no table entry; the result is not checked
    // against `configured`.
    return "English";
}

void LocaSetup::Awake() {
    auto& loca = engine::Localization::Instance();
    const auto configured =
        engine::Split(Constants::Instance().Get(Constants::Type::Languages).value_or(std::string()), ',');
    // Only logs: a language reported here stays in `configured`, so StartLanguage can still return
    // it.
    for (const auto& language : configured)
        if (!loca.HasLanguage(language))
            engine::Log::Error("Language defined in consts, but no loca found: " + language);
    loca.SetLanguage(StartLanguage(LocaHelper::Get2LetterISOCodeFromSystemLanguage(), configured));
    LocaHelper::ResetCulture();
}

}  // namespace pryl
