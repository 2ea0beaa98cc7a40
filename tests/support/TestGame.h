#pragma once
// A small game over the framework, for tests of the start-up and the frame
// loop: a save type, a game model that records what the framework asks of
// it, a root screen model, and the application object that makes them.
//
//   testsupport::StartupHarness h;
//   auto& main = h.StartMain();            // TestMain over TestSave
//   h.StepUntilState(pryl::GameLoadingState::RUNNING);
//   main.LastGame()->Updates               // the elapsed seconds of each running frame
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/binding/Property.h"
#include "framework/GameSave.h"
#include "framework/PrylMainGame.h"
#include "framework/RootContext.h"

namespace testsupport {

class TestSave : public pryl::GameSave {
public:
    std::int32_t Level = 1;
    // Seconds the game model has been advanced by the running state.
    double Played = 0;
};
JSON_FIELDS_DERIVED(TestSave, pryl::GameSave, Level, Played)

class TestGame : public pryl::GameInterface<TestSave> {
public:
    // Initialized after this many UpdateInit calls following InitFromSave.
    int FramesToInitialize = 0;
    // Runs inside InitFromSave (a migration that asks for a new user, say).
    std::function<void(TestGame&)> OnInitFromSave;

    std::shared_ptr<TestSave> Save;
    std::vector<std::string> OldVersions;
    int UpdateInits = 0;
    std::vector<float> Updates;
    double Elapsed() const;

    void InitFromSave(std::shared_ptr<TestSave> saveData, const std::string& oldVersion) override;
    void UpdateInit() override;
    bool Initialized() const override { return initialized; }
    void Update(float elapsed) override;

private:
    int initCountdown = 0;
    bool initialized = false;
};

class TestRootContext : public pryl::RootContext {
public:
    engine::binding::Property<int> Frames{this, "Frames", 0};
    bool Ready = true;
    std::vector<float> Updates;
    std::vector<bool> Suspends;

    void Update(float elapsed) override;
    bool Initialized() const override { return Ready; }
    void OnSuspend(bool suspend) override { Suspends.push_back(suspend); }
};

class TestMain : public pryl::PrylMain<TestSave> {
public:
    // OnInitGameContext makes no root screen model (the failed start).
    bool MakeNoRootContext = false;
    // Copied into each new game model.
    int FramesToInitialize = 0;
    std::function<void(TestGame&)> OnInitFromSave;
    // The root screen model answers Initialized only when this is set.
    bool RootReady = true;

    int GameModelsMade = 0;
    int RootContextsMade = 0;
    std::shared_ptr<TestGame> LastGame() const { return std::static_pointer_cast<TestGame>(Game); }
    std::shared_ptr<TestRootContext> Root() const { return std::dynamic_pointer_cast<TestRootContext>(GameContext()); }

    void OnInitGameModel() override;
    void OnInitGameContext() override;
    std::shared_ptr<pryl::ResourceDefinition> GetResourceDefinition(const std::string&) override { return nullptr; }
    void PurchaseFeedbackFunction(const pryl::TransactionDefinition&) override {}
};

}  // namespace testsupport

extern template class pryl::PrylMain<testsupport::TestSave>;
