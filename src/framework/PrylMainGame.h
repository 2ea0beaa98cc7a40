#pragma once
// PrylMain<T>: the application object over the game's save class T. The
// states and the frame loop are PrylMainBase's; this adds the game model and
// what needs T (the load, the hand-over of the save to the game, a server
// backup). The members are defined in framework/PrylMainGameImpl.h, which
// the game's own source includes once to instantiate PrylMain<its save>.
#include <memory>
#include <string>

#include "framework/GameInterface.h"
#include "framework/PrylMainBase.h"

namespace pryl {

template <class T>
class CoreData;

template <class T>
class PrylMain : public PrylMainBase {
public:
    using SaveRoot = CoreData<T>;

    // The game model, made by OnInitGameModel.
    std::shared_ptr<GameInterface<T>> Game;

    // Parses the JSON of the save root's wrapper; null (with a warning) when
    // the text is not one.
    std::shared_ptr<SerializedSaveType> DeserializeJson(const std::string& saveAsJsonString) override;
    void LoadGameFromStorage() override;

protected:
    GameInterface<void>* gameModel() const override { return Game.get(); }
    void loadAllData() override;
    bool putBackupInSave(const MetaData& meta, const std::shared_ptr<SerializedSaveType>& game) override;
};

}  // namespace pryl
