#pragma once
// A popup model that calls its caller back when the player answers. While
// the call is still due (AwaitsAnswer), the popup manager does not let another
// model take this one's place: a second model for the same popup waits until
// this one has left the stack, so no caller loses its answer.
namespace pryl {

class PopupCallbackContext {
public:
    virtual ~PopupCallbackContext() = default;
    virtual bool AwaitsAnswer() const = 0;
};

}  // namespace pryl
