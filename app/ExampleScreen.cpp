/*
 * Adds one to the model's Frames per update, whatever the frame time.
 */
#include "ExampleScreen.h"

namespace qel::host {

void ExampleScreen::Update(float) { context->Frames.Set(context->Frames.Get() + 1); }

}  // namespace qel::host
