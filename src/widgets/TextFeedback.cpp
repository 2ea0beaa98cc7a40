/*
 * Passes each bound model to RisingText together with the pool.
 */
#include "widgets/TextFeedback.h"

#include "widgets/RisingText.h"

namespace pryl {

void TextFeedback::OnValueChanged(const std::shared_ptr<TextFeedbackContext>& text) { RisingText::Play(pool, text); }

}  // namespace pryl
