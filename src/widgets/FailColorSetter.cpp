/*
 * Colours one label from two bound values. The main flag arrives through OnValueChanged and
 * settles the colour; the second is followed by flashWatch and starts a flash, which steps through
 * look by timed callbacks. The flash ends by feeding the main flag's current value back into
 * OnValueChanged. Both paths use the flashing handle, so a new main value cuts a flash short.
 */
#include "widgets/FailColorSetter.h"

#include <any>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "widgets/SoundManager.h"

namespace pryl {

namespace {
// Only a boolean true counts; other kinds of value are not a failure.
bool isTrue(const std::any& v) {
    // The pointer form of any_cast yields null for another type or an empty value instead of
    // throwing.
    const bool* b = std::any_cast<bool>(&v);
    return b && *b;
}
}  // namespace

engine::TextLabel* FailColorSetter::label() const {
    return Target ? Target : gameObject().GetComponent<engine::TextLabel>();
}

void FailColorSetter::Start() {
    ValueSetter<bool>::Start();
    if (!Flash.IsSet()) return;
    // Set before Watch, so that the handler is in place when watching begins.
    flashWatch.Replaced = [this] {
        if (isTrue(flashWatch.Value())) flash();
    };
    flashWatch.Watch(*this, Flash);
}

void FailColorSetter::OnDestroy() {
    flashWatch.Stop();
    ValueSetter<bool>::OnDestroy();
}

void FailColorSetter::OnValueChanged(const bool& fail) {
    flashing.Kill();
    // Writes the whole tint, which also replaces an alpha left at 0 by look.
    if (auto* l = label()) l->Tint = fail ? FailColor : OkColor;
}

void FailColorSetter::look(bool fail) {
    auto* l = label();
    if (!l) return;
    // Only the alpha changes here; the label keeps its colour.
    if (FlashAlpha) l->Tint.a = fail ? 0.0f : 1.0f;
    else l->Tint = fail ? FailColor : OkColor;
}

void FailColorSetter::flash() {
    look(true);
    const float d = FlashDuration;
    flashing.Kill();
    // With the default 0.3 s the look changes at 0.06, 0.12, 0.18 and 0.24 s.
    flashing = engine().Tweens().Play(engine::Sequence()
                                          .InsertCallback(d / 5, [this] { look(false); })
                                          .InsertCallback(2 * d / 5, [this] { look(true); })
                                          .InsertCallback(3 * d / 5, [this] { look(false); })
                                          .InsertCallback(4 * d / 5, [this] { look(true); })
                                          .InsertCallback(d, [this] { OnValueChanged(isTrue(Watch().Value())); }),
                                      this);
    SoundManager::PlaySound("Fail");
}

}  // namespace pryl
