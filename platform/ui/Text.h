#pragma once
// Interface text. The value is UTF-8; with richText the markup <b>..</b>, <i>..</i> and
// <color=#RRGGBB[AA]>..</color> splits it into styled runs (other tags stay as written).
// Lines are broken with the installed measure (the front puts real font metrics there) and
// rebuilt only when the value, size, style or width changes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace eng {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool hasColor = false;
    vec4 color{1.0f};  // replaces the text colour's rgb (alpha multiplies) when hasColor
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0.0f;  // canvas units
};

class Text : public Graphic {
    ENG_COMPONENT(Text)
public:
    // Width (of one line, no breaks) and line height of `text` at `size`.
    using MeasureFn = std::function<vec2(const std::string& text, float size, bool bold)>;

    float fontSize = 28.0f;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool richText = true;
    // Break lines at the rect's width (otherwise lines only break at '\n').
    bool wrapping = true;
    float lineSpacing = 1.0f;
    // Shrink the size from fontSize (the largest) down to bestFitMinSize until every line fits
    // the rect's width and the lines its height, wrapped or not.
    bool bestFit = false;
    float bestFitMinSize = 10.0f;

    const std::string& text() const { return text_; }
    // Marks the text for rebuilding only when the value changes. The value is copied into the
    // text's own buffer, so a text that changes every payout stops allocating once grown.
    void SetText(std::string_view value);
    // Counts every change of the value (renderers cache by it).
    std::uint64_t revision() const { return revision_; }

    // The text split into styled runs (markup removed when richText).
    const std::vector<TextRun>& Runs() const;
    // The text without markup.
    const std::string& PlainText() const;
    // Lines as broken for the current rect width and size.
    const std::vector<TextLine>& Lines() const;
    // The size used for drawing: fontSize, or smaller with bestFit.
    float EffectiveFontSize() const;
    float LineHeight() const;
    // Width without wrapping, and height when wrapped at the current width.
    float PreferredWidth() const;
    float PreferredHeight() const;

    static void SetMeasure(MeasureFn fn);
    static vec2 Measure(const std::string& text, float size, bool bold);

private:
    void RebuildRuns() const;
    void RebuildLines(float width, float size) const;
    void BreakLines(float width, float size, bool wrap, std::vector<TextLine>& out) const;

    std::string text_;
    std::uint64_t revision_ = 1;
    mutable std::uint64_t runsRevision_ = 0;
    mutable bool runsRich_ = false, runsBold_ = false;
    mutable std::vector<TextRun> runs_;
    mutable std::string plain_;
    // What the cached lines were built for.
    mutable std::uint64_t linesRevision_ = 0;
    mutable std::uint64_t linesMeasureEpoch_ = 0;
    mutable float linesWidth_ = -1.0f, linesSize_ = -1.0f;
    mutable bool linesWrap_ = false, linesBold_ = false, linesRich_ = false, linesBestFit_ = false;
    mutable float linesHeight_ = -1.0f, linesMin_ = -1.0f;
    mutable float height_ = 0.0f, effectiveSize_ = 0.0f;
    mutable std::vector<TextLine> lines_;
    // Unwrapped width, cached the same way.
    mutable std::uint64_t prefRevision_ = 0, prefEpoch_ = 0;
    mutable float prefSize_ = -1.0f, prefWidth_ = 0.0f;
    mutable bool prefBold_ = false, prefRich_ = false;
    mutable std::vector<TextLine> prefLines_;
};

}  // namespace eng
