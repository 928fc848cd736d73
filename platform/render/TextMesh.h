#pragma once
// Text drawn in the world (floating numbers, labels on objects). It lies in the object's xy
// plane and reads correctly when seen along the object's forward (+z), so game code turns the
// object to face the camera. One world unit of height per line at characterSize 1 and the
// default font size; the renderer lays the glyphs out again only when version() changes.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/MathUtil.h"
// One anchor type for interface and world texts, so both can be used side by side.
#include "platform/ui/TextAnchor.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component {
    ENG_COMPONENT(TextMesh)
public:
    static constexpr int kDefaultFontSize = 32;

    const std::string& text() const { return text_; }
    // Only a different text counts as a change.
    void SetText(const std::string& t);

    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float s);
    // Glyph resolution in pixels per line; 0 means kDefaultFontSize. Does not change the size
    // in the world.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s);
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a);
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a);
    bool bold() const { return bold_; }
    void SetBold(bool b);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);

    // Colour (with its alpha) may change every frame without a new layout.
    vec4 color{1.0f};

    // Grows whenever something that changes the layout changes.
    std::uint64_t version() const { return version_; }
    // The point of the text the object's position stands for, as fractions of the text box
    // ((0, 0) lower left, (1, 1) upper right).
    vec2 anchorPivot() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string text_;
    float characterSize_ = 1.0f;
    int fontSize_ = 0;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    TextAlignment alignment_ = TextAlignment::Center;
    bool bold_ = false;
    float lineSpacing_ = 1.0f;
    std::uint64_t version_ = 1;
};

}  // namespace eng
