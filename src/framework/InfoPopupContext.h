#pragma once
// The screen model of the popup "Info": a header and a text for one kind of
// information (InfoTypes), from the localisation keys <kind>_Header and
// <kind>_Text; a key without translation shows as itself. Arguments that
// are keys with a translation are translated, then put into the text's
// placeholders {0}, {1}, ...
#include <optional>
#include <string>
#include <vector>

#include "engine/binding/Command.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"
#include "framework/InfoTypes.h"

namespace pryl {

class PopupManager;

class InfoPopupContext : public engine::binding::Context {
public:
    static constexpr const char* PopupName = "Info";

    InfoPopupContext(PopupManager* popupManager, InfoTypes infoType, std::vector<std::string> args);

    engine::binding::Property<std::optional<std::string>> Header{this, "Header"};
    engine::binding::Property<std::optional<std::string>> Text{this, "Text"};
    engine::binding::Property<bool> ShowInfoPopup{this, "ShowInfoPopup", false};
    engine::binding::Command ClosePopup{this, "ClosePopup", [this] { closePopup(); }};

    void SetInfo(InfoTypes infoType, std::vector<std::string> args);
    InfoTypes InfoType() const { return infoType; }

private:
    void closePopup();

    PopupManager* popupManager;
    InfoTypes infoType;
};

}  // namespace pryl
