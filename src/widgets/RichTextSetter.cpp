/*
 * Turns a bound value into label text and, when SecondsPerCharacter is positive, plays it as a
 * timed sequence of marked-up strings. OnValueChanged is the centre: it stores the raw value,
 * translates it if needed, and either sets the label or cuts the text into chunks and schedules
 * the steps. Update leads back into it after a language switch. The callbacks share chunks and
 * step, so a running sequence has to be stopped before these are filled anew.
 */
#include "widgets/RichTextSetter.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/TextLabel.h"
#include "engine/binding/ValueConvert.h"
#include "widgets/TextTranslation.h"

namespace pryl {

namespace {
constexpr const char* HalfTransparent = "<alpha=#80>";
constexpr const char* Transparent = "<alpha=#00>";

// Takes a whole character rather than a byte, because the no-break space is two bytes long in
// UTF-8.
bool isWhiteSpace(const std::string& ch) {
    return ch == " " || ch == "\t" || ch == "\n" || ch == "\r" || ch == "\v" || ch == "\f" || ch == "\xC2\xA0";
}

// The UTF-8 character starting at i (a broken sequence counts byte by byte).
size_t characterLength(const std::string& text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so "é" (C3 A9) takes 2 bytes. A
    // stray continuation byte counts as 1, so the caller moves on in every case.
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + n > text.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}
}  // namespace

// Each pass takes at least one character and goes on while the last one was white space or a tag
// is still open. "a <b>c" gives "a", " <b>" and "c". A "<" that is never closed takes the rest of
// the text into its chunk.
std::vector<std::string> RichTextSetter::TypingChunks(const std::string& text) {
    std::vector<std::string> result;
    size_t i = 0;
    while (i < text.size()) {
        std::string chunk;
        bool inTag = false;
        std::string last;
        do {
            const size_t n = characterLength(text, i);
            last = text.substr(i, n);
            chunk += last;
            i += n;
            if (last == "<") inTag = true;
        } while (i < text.size() && (isWhiteSpace(last) || (inTag && last != ">")));
        result.push_back(std::move(chunk));
    }
    return result;
}

// Two steps per chunk: the even one has the first step / 2 chunks opaque, the odd one adds the
// next at half alpha. For chunks "a" and "b", step 1 shows "a" half-transparent and "b"
// transparent; step 2 shows "a" opaque and "b" still transparent.
std::string RichTextSetter::TypingStep(const std::vector<std::string>& chunks, int step) {
    const size_t k = static_cast<size_t>(step / 2);
    std::string shown;
    for (size_t i = 0; i < k && i < chunks.size(); ++i) shown += chunks[i];
    if (step % 2 == 0) {
        shown += Transparent;
        for (size_t i = k; i < chunks.size(); ++i) shown += chunks[i];
    } else {
        shown += HalfTransparent;
        if (k < chunks.size()) shown += chunks[k];
        shown += Transparent;
        for (size_t i = k + 1; i < chunks.size(); ++i) shown += chunks[i];
    }
    return shown;
}

engine::TextLabel* RichTextSetter::label() { return gameObject().GetComponent<engine::TextLabel>(); }

void RichTextSetter::Start() {
    // Noted before the first Update, which would otherwise see a language change and show the
    // value a second time.
    currentLanguage = engine::Localization::Instance().CurrentLanguage();
    if (Data.Type == engine::binding::Binding::Kind::Constant &&
        engine::binding::As<std::string>(Data.Constant).value_or(std::string()).empty())
        if (auto* l = label()) Data.Constant = l->Text();  // the text typed into the scene
    ValueSetter::Start();
}

void RichTextSetter::Update(float) {
    const std::string& language = engine::Localization::Instance().CurrentLanguage();
    if (language == currentLanguage) return;
    currentLanguage = language;
    // currentValue holds the text before translation, so a key can be looked up again in the new
    // language.
    OnValueChanged(currentValue);
}

void RichTextSetter::OnDestroy() {
    // The scheduled callbacks capture this object, so they must be gone before it is.
    stopTyping();
    ValueSetter::OnDestroy();
}

void RichTextSetter::ForceUpdate() { Bind(Data); }

void RichTextSetter::stopTyping() {
    typing.Kill();
    typing = {};
}

void RichTextSetter::OnValueChanged(const std::string& text) {
    currentValue = text;
    std::string target = text;
    if (IsLocaKey) target = text.empty() ? std::string() : TextTranslation::TranslateOrKey(text);
    engine::TextLabel* l = label();
    if (SecondsPerCharacter <= 0) {
        if (l) l->SetText(target);
        return;
    }
    stopTyping();
    if (target.empty() || !l) return;

    l->SetText("");
    chunks = TypingChunks(target);
    step = 0;
    const float h = SecondsPerCharacter * 0.5f;
    engine::Sequence sequence;
    auto stepOnce = [this] {
        if (auto* lbl = label()) lbl->SetText(TypingStep(chunks, step));
        ++step;
    };
    // With 0.1 s per character and 2 chunks, steps 0 to 3 run at 0.05, 0.1, 0.15 and 0.2 s. The
    // closing callback, also at 0.2 s, puts the plain target in place of the marked-up string.
    for (size_t n = 1; n <= chunks.size(); ++n) {
        sequence.InsertCallback(h * static_cast<float>(2 * n - 1), stepOnce);
        sequence.InsertCallback(h * static_cast<float>(2 * n), stepOnce);
    }
    sequence.InsertCallback(h * static_cast<float>(2 * chunks.size()), [this, target] {
        if (auto* lbl = label()) lbl->SetText(target);
        stopTyping();
    });
    typing = engine().Tweens().Play(std::move(sequence), this);
}

}  // namespace pryl
