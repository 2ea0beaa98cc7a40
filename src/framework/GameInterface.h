#pragma once
// What the framework requires of the game model.
//
// GameInterface<> is the part the frame loop needs; GameInterface<T> adds
// the start from the game's save class T.
#include <memory>
#include <optional>
#include <string>

namespace pryl {

template <class T = void>
class GameInterface;

template <>
class GameInterface<void> {
public:
    virtual ~GameInterface() = default;
    // Once per running frame with the trusted elapsed seconds.
    virtual void Update(float elapsed) = 0;
    // Once per frame while the game is being set up (before each check of the
    // set-up, view and privacy states).
    virtual void UpdateInit() = 0;
    // The set-up state waits until this holds.
    virtual bool Initialized() const = 0;
    // Why the game cannot start from the save it was given, or nullopt. The
    // framework then tries the backup pair, and ends the application (saving
    // nothing) when no save can start.
    virtual const std::optional<std::string>& StartError() const {
        static const std::optional<std::string> none;
        return none;
    }
};

template <class T>
class GameInterface : public GameInterface<void> {
public:
    // Once on each entry into the set-up state, with the loaded game save and
    // the client version that last wrote it; older saves are migrated here.
    virtual void InitFromSave(std::shared_ptr<T> saveData, const std::string& oldVersion) = 0;
};

}  // namespace pryl
