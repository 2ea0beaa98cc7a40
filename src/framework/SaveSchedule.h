#pragma once
// What code outside the start-up needs of the saving of the player's data:
// whether the data are loaded and may be saved, whether a cloud save runs,
// and the two saves it may ask for. The data manager implements it
// (DataManager.h has the schedule itself); pryl::AppSaveSchedule() reaches
// the application's.
//
// Main thread only.
#include <functional>

namespace pryl {

class SaveSchedule {
public:
    // (local file written, upload succeeded)
    using SaveDoneCallback = std::function<void(bool local, bool remote)>;

    // The load has finished; false again after the data were cleared.
    virtual bool DataLoaded() const = 0;
    // Whether the game allows saving now.
    virtual bool ReadyForSave() const = 0;
    // A cloud save runs (from its start to its upload's answer).
    virtual bool SaveInProgress() const = 0;
    // Writes the save file now (nothing before the data is loaded).
    virtual void SyncLocalSave() = 0;
    // Local file first, then the upload. A refused save (one runs or is
    // queued, saving is not allowed outside a user switch, no data) answers
    // (false, false) at once and leaves the transactions waiting.
    virtual void SaveToCloud(SaveDoneCallback doneCallback) = 0;

protected:
    ~SaveSchedule() = default;
};

}  // namespace pryl
