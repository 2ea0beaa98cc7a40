#pragma once
// Chooses the start language when the main scene starts: the device's
// language when the configuration ("Languages", comma separated) lists it,
// otherwise English.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace pryl {

class LocaSetup : public engine::Component {
public:
    static inline const std::vector<std::string> SUPPORTED_LANGUAGES = {"EN", "DE", "RU", "FR", "ES", "PT", "IT"};

    void Awake() override;

    // The language to start in for a device language code and the configured
    // languages.
    static std::string StartLanguage(const std::string& deviceCode, const std::vector<std::string>& configured);
};

}  // namespace pryl
