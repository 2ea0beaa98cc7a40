#pragma once
// A rich-text label. Markup tags ("<b>", "<alpha=#80>", "<sprite name=...>")
// are kept in the text and take no room. ForceMeshUpdate lays the text out
// on one line in a fixed-advance font and gives one quad per character (its
// four corners and its baseline), so that components which bend or move
// characters can work on them; UpdateVertexData hands changed quads back.
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Graphic.h"

namespace engine {

struct CharacterQuad {
    std::string Character;  // one UTF-8 character
    bool Visible = true;    // white space is laid out but not visible
    Vector3 BottomLeft, TopLeft, TopRight, BottomRight;
    float Baseline = 0;
};

class TextLabel : public Graphic {
public:
    TextLabel() = default;
    TextLabel(const TextLabel& o) : Graphic(o), FontSize(o.FontSize), text(o.text), havePropertiesChanged(true) {}

    float FontSize = 36;

    const std::string& Text() const { return text; }
    void SetText(std::string value);
    // Something that changes the layout was set since the last mesh update.
    bool HavePropertiesChanged() const { return havePropertiesChanged; }
    void MarkPropertiesChanged() { havePropertiesChanged = true; }

    void ForceMeshUpdate();
    const std::vector<CharacterQuad>& Characters() const { return characters; }
    std::vector<CharacterQuad>& MutableCharacters() { return characters; }
    // The laid-out text's horizontal extent (of its visible characters).
    float BoundsMinX() const { return boundsMin; }
    float BoundsMaxX() const { return boundsMax; }
    void UpdateVertexData() { ++vertexUpdates; }
    int VertexUpdates() const { return vertexUpdates; }
    // How many times the text was set.
    int TextWrites() const { return textWrites; }

    // The text without markup tags.
    static std::string StripTags(const std::string& text);

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

private:
    std::string text;
    bool havePropertiesChanged = true;
    std::vector<CharacterQuad> characters;
    float boundsMin = 0, boundsMax = 0;
    int vertexUpdates = 0;
    int textWrites = 0;
};

}  // namespace engine
