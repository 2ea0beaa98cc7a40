#pragma once
// A scene with a popup manager for tests of popups and screen models: an
// engine on a manual clock, an "App" object carrying the popup manager, its
// blocker and the framework's popup views ("Generic", "GenericConfirm",
// "Info", "PrivacyPolicy"), a log capture, and phrase tables set per test.
//
//   testsupport::PopupScene scene;
//   scene.UsePhrases(R"({"Hello_Text": "Hello {0}"})");
//   scene.Popups.OpenPopup("Generic", model);
//   scene.IsShown("Generic")             // its view is active
//
// StubMain is an application object without loading states, for screen
// models that reach the popup manager or the network manager through
// PrylMain<>::Instance(); ScriptedKazManager is a network the test drives.
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "framework/kaz/KazManager.h"
#include "support/FrameHarness.h"
#include "widgets/PopupViewHost.h"

namespace testsupport {

class PopupScene {
public:
    PopupScene();
    ~PopupScene();
    PopupScene(const PopupScene&) = delete;
    PopupScene& operator=(const PopupScene&) = delete;

    // Only English, with these key -> text pairs (a JSON object).
    void UsePhrases(const std::string& englishTable);

    engine::GameObject& AddPopup(const pryl::PopupViewHost::PopupView& view);
    // The popup's view is active and in view.
    bool IsShown(const std::string& popup) const;
    engine::GameObject& View(const std::string& popup) const;

    engine::CapturingLogSink Log;
    FrameHarness Frames;
    engine::GameObject& App;
    pryl::PopupManager& Popups;
};

class ScriptedKazManager : public kaz::KazManager {
public:
    int NewsRequests = 0;
    void GetNews() override { ++NewsRequests; }
    void SetUser(std::shared_ptr<kaz::KazUser> user) { kazUser = std::move(user); }
};

class StubMain : public pryl::PrylMain<> {
public:
    void UseKazManager(kaz::KazManager* manager) { kazManager = manager; }

    bool IsReadyForInfoPopups() const override { return true; }
    bool UserSwitchInProgress() const override { return false; }
    void OnGameReplacedWithServerBackup(pryl::MetaData, std::shared_ptr<pryl::SerializedSaveType>) override {}
    void CreateNewGame() override {}
    void SwitchUser() override {}
    void ReConfirmPrivacy() override {}
    std::shared_ptr<pryl::ResourceDefinition> GetResourceDefinition(const std::string&) override { return nullptr; }
    void PurchaseFeedbackFunction(const pryl::TransactionDefinition&) override {}
    std::shared_ptr<pryl::SerializedSaveType> DeserializeJson(const std::string&) override { return nullptr; }
    pryl::GameLoadingState LoadingState() const override { return pryl::GameLoadingState::RUNNING; }
};

}  // namespace testsupport
