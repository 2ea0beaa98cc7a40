/*
 * Defines the parts of the application object that depend on the save class T. Loading starts in
 * the data manager; the loaded save then goes to the game model through LoadGameFromStorage,
 * between the base's checks saveCanBeSetUp and gameSetUp. A server copy arrives as text in
 * DeserializeJson, and putBackupInSave later places the resulting wrapper in the current save
 * root.
 */
#pragma once
// The members of PrylMain<T> (framework/PrylMainGame.h). A game includes
// this in one source and instantiates its application object's base there:
//
//   #include "framework/PrylMainGameImpl.h"
//   template class pryl::PrylMain<qel::QelGameSave>;
#include <string>

#include "engine/Json.h"
#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/CoreData.h"
#include "framework/DataManager.h"
#include "framework/LocaHelper.h"
#include "framework/PrylMainGame.h"
#include "framework/TembricTime.h"

namespace pryl {

template <class T>
void PrylMain<T>::loadAllData() {
    this->dataManager->template LoadAll<T>();
}

template <class T>
std::shared_ptr<SerializedSaveType> PrylMain<T>::DeserializeJson(const std::string& saveAsJsonString) {
    std::string error;
    auto j = engine::json::Parse(saveAsJsonString, &error);
    if (!j) {
        engine::Log::Warning("Save from server is not JSON: " + error);
        return nullptr;
    }
    auto wrapper = std::make_shared<typename SaveRoot::GameWrapper>();
    try {
        wrapper->ReadJson(*j);
    } catch (const engine::JsonError& e) {
        engine::Log::Warning(std::string("Save from server cannot be read: ") + e.what());
        return nullptr;
    }
    return wrapper;
}

template <class T>
void PrylMain<T>::LoadGameFromStorage() {
    auto* data = this->dataManager;
    auto save = data && data->CurrentData ? std::dynamic_pointer_cast<SaveRoot>(data->CurrentData->Savedata) : nullptr;
    if (!save || !Game) {
        engine::Log::Error("No loaded save or game model to set up");
        return;
    }
    if (!this->saveCanBeSetUp()) return;
    const std::string full = Constants::Instance().GetFullVersion();
    // The game gets the version that last wrote the save, or the running version when the save has
    // none. A save from 1.2.0 opened by 1.3.0 is set up as 1.2.0 and stamped 1.3.0 below, so the
    // stamp must come after this call.
    Game->InitFromSave(save->Wrapper->Game, save->Version().value_or(full));
    if (!this->gameSetUp(Game->StartError())) return;
    // Reached only when the game has started, so a refused save keeps its old version.
    save->SetVersion(full);
}

template <class T>
bool PrylMain<T>::putBackupInSave(const MetaData& meta, const std::shared_ptr<SerializedSaveType>& game) {
    auto root = std::dynamic_pointer_cast<SaveRoot>(this->dataManager->CurrentData->Savedata);
    auto wrapper = std::dynamic_pointer_cast<typename SaveRoot::GameWrapper>(game);
    if (!root || !wrapper) {
        engine::Log::Error("Server backup is not a save of this game; the game stays as it is");
        return false;
    }
    // Both casts have succeeded by now, so a backup of another class changes neither field.
    root->Wrapper = wrapper;
    root->Meta = meta;
    engine::Log::Warning(
        "Game replaced with server backup, reloading! " +
        LocaHelper::AsTimeString(static_cast<float>(wrapper->LastUpdateTime()), true, false, false) + ", " +
        LocaHelper::AsTimeString(static_cast<float>(TembricTime::Instance().timeInSeconds()), true, false, false));
    return true;
}

}  // namespace pryl
