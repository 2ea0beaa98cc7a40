/*
 * Records the framework's calls on the game and screen models. TestMain builds both in its init
 * hooks and copies its settings into them, so those must be set before the hooks run.
 */
#include "support/TestGame.h"

#include "framework/PrylMainGameImpl.h"

#include <numeric>

namespace testsupport {

double TestGame::Elapsed() const { return std::accumulate(Updates.begin(), Updates.end(), 0.0); }

void TestGame::InitFromSave(std::shared_ptr<TestSave> saveData, const std::string& oldVersion) {
    Save = std::move(saveData);
    OldVersions.push_back(oldVersion);
    initCountdown = FramesToInitialize;
    // With 0 frames the game is ready at once; with 2, UpdateInit counts 2 to 1, then 1 to 0, and
    // the second call makes it ready.
    initialized = initCountdown <= 0;
    if (OnInitFromSave) OnInitFromSave(*this);
}

void TestGame::UpdateInit() {
    ++UpdateInits;
    if (!Save || initialized) return;
    if (--initCountdown <= 0) initialized = true;
}

void TestGame::Update(float elapsed) {
    Updates.push_back(elapsed);
    if (Save) Save->Played += elapsed;
}

void TestRootContext::Update(float elapsed) {
    Updates.push_back(elapsed);
    Frames = Frames.Get() + 1;
}

void TestMain::OnInitGameModel() {
    auto game = std::make_shared<TestGame>();
    game->FramesToInitialize = FramesToInitialize;
    game->OnInitFromSave = OnInitFromSave;
    Game = game;
    ++GameModelsMade;
}

void TestMain::OnInitGameContext() {
    if (MakeNoRootContext) return;
    auto root = std::make_shared<TestRootContext>();
    root->Ready = RootReady;
    SetGameContext(root);
    ++RootContextsMade;
}

}  // namespace testsupport

// Matches the header's extern declaration, which stops other files from instantiating the template
// implicitly.
template class pryl::PrylMain<testsupport::TestSave>;
