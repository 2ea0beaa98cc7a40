/*
 * Lays marked-up text out as character quads on one line. SetText only marks the layout as stale;
 * ForceMeshUpdate strips the tags, rebuilds the quads and bounds from scratch and clears the mark,
 * so edits made through MutableCharacters are lost.
 */
#include "engine/TextLabel.h"

#include <algorithm>

namespace engine {

namespace {

// A continuation or invalid byte counts as one, so the layout loop moves forward on any input.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

bool isSpace(const std::string& c) { return c == " " || c == "\t" || c == "\n" || c == "\r"; }

}  // namespace

void TextLabel::SetText(std::string value) {
    ++textWrites;
    if (value == text) return;
    text = std::move(value);
    havePropertiesChanged = true;
}

std::string TextLabel::StripTags(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            // Everything up to the next '>' goes, so "1 < 2 > 0" becomes "1  0". A '<' with no '>'
            // after it stays as text.
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

void TextLabel::ForceMeshUpdate() {
    havePropertiesChanged = false;
    characters.clear();
    const std::string plain = StripTags(text);
    const float advance = FontSize * 0.6f, width = FontSize * 0.5f;
    const float ascent = FontSize * 0.7f, descent = FontSize * 0.2f;
    float x = 0;
    bool any = false;
    boundsMin = boundsMax = 0;
    for (size_t i = 0; i < plain.size();) {
        // Cuts a sequence that the end of the text leaves incomplete.
        const size_t n = std::min(utf8Length(static_cast<unsigned char>(plain[i])), plain.size() - i);
        CharacterQuad q;
        q.Character = plain.substr(i, n);
        q.Visible = !isSpace(q.Character);
        q.Baseline = 0;
        q.BottomLeft = {x, -descent, 0};
        q.TopLeft = {x, ascent, 0};
        q.TopRight = {x + width, ascent, 0};
        q.BottomRight = {x + width, -descent, 0};
        if (q.Visible) {
            // The first visible character starts the bounds: " a" at size 36 gives 21.6 to 39.6.
            // Without one, both stay 0.
            boundsMin = any ? std::min(boundsMin, x) : x;
            boundsMax = any ? std::max(boundsMax, x + width) : x + width;
            any = true;
        }
        characters.push_back(std::move(q));
        x += advance;
        i += n;
    }
}

}  // namespace engine
