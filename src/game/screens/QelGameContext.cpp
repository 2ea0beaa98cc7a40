#include "game/screens/QelGameContext.h"

#include "game/QelGame.h"
#include "game/screens/ShopInventoryHolderContext.h"
#include "game/screens/TutorialContext.h"

namespace qel::display {

namespace {
QelGameContext* instance = nullptr;
}

QelGameContext::QelGameContext(QelGame& game) : model(&game) {
    instance = this;
    Init();
}

QelGameContext::~QelGameContext() {
    if (instance == this) instance = nullptr;
}

QelGameContext* QelGameContext::Instance() { return instance; }

void QelGameContext::Init() {
    SetPopupManager(model->PopupManager());
    Tutorial = std::make_shared<TutorialContext>(this);
    ShopHolder = std::make_shared<ShopInventoryHolderContext>(this);
}

bool QelGameContext::IsTutorialFinished() const {
    const auto& save = model->SaveData();
    return save && save->TutorialEnumStep == TutorialEnum::FTUE_FINISHED;
}

void QelGameContext::Update(float elapsed) {
    if (const auto& income = model->OfflineIncome()) {
        if (income->Get("Money", 0.0) <= 0) model->DiscardOfflineIncome();
        else model->ApplyOfflineProgress(1);
    }
    if (const auto& tutorial = Tutorial.Get()) tutorial->Update(elapsed);
    if (const auto& holder = ShopHolder.Get()) {
        holder->TutorialUpdate();
        holder->Update(elapsed);
    }
    if (const auto& save = model->SaveData()) Money = save->Currencies.Get("Money", 0.0);
}

}  // namespace qel::display
