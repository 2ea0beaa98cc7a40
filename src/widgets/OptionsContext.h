#pragma once
// The screen model of the options popup "Options", in the form the game's
// root needs so far: made with the root, the game save (or none) and the
// web site's base address, ticked once per frame. It mirrors the save's
// sound, music and confirmation switches and shows the game's version.
//
// Without a save it reports "OptionsNoSaveData" and shows only the version
// and the platform.
#include <memory>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace pryl {

class GameContext;
class GameSave;
class PopupManager;

class OptionsContext : public UpdatedContext {
public:
    static constexpr const char* PopupName = "Options";

    OptionsContext(GameContext* parentContext, std::shared_ptr<GameSave> saveData, std::string baseWebsiteUrl);

    engine::binding::Property<bool> SoundEnabled{this, "SoundEnabled", false};
    engine::binding::Property<bool> MusicEnabled{this, "MusicEnabled", false};
    engine::binding::Property<bool> ConfirmationEnabled{this, "ConfirmationEnabled", false};
    engine::binding::Property<std::string> VersionString{this, "VersionString"};
    engine::binding::Property<bool> IsAndroid{this, "IsAndroid", false};
    engine::binding::Command OnCloseOptions{this, "OnCloseOptions", [this] { closeOptions(); }};

    const std::string& BaseWebsiteUrl() const { return baseWebsiteUrl; }

    void Update(float elapsed) override;

private:
    void closeOptions();

    GameContext* parentContext;
    std::shared_ptr<GameSave> saveData;
    std::string baseWebsiteUrl;
    pryl::PopupManager* popupManager = nullptr;
};

}  // namespace pryl
