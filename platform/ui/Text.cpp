/*
 * Parses a string with optional style tags into runs, breaks the runs into lines and derives
 * preferred sizes from them. The work is done on demand: Runs() and Lines() compare the revision
 * and settings they were last built from and rebuild only on a difference. Lines() passes the
 * element's size to RebuildLines, which calls BreakLines and, with best fit, repeats it at smaller
 * sizes. Widths come from one measure function shared by all texts.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"

namespace eng {

namespace {

Text::MeasureFn& MeasureSlot() {
    // Built on first use, so a measure can be set even during static initialization.
    static Text::MeasureFn fn;
    return fn;
}
// Bumped when the measure changes, so every text breaks its lines again.
std::uint64_t g_measureEpoch = 1;

vec2 DefaultMeasure(const std::string& text, float size, bool) {
    // Used while no measure is set: "abcd" at size 10 is 22 wide and 12 high. An empty string
    // still has a height, which the line height calculations rely on.
    return vec2(0.55f * size * static_cast<float>(utf8::Count(text)), 1.2f * size);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseColor(std::string_view v, vec4& out) {
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    // Each pass reads one pair of digits: in "#FF8000", i = 2 reads "80" and stores 128 / 255 as
    // green. Alpha stays 1 when its pair is absent.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        int hi = HexDigit(v[i + 1]), lo = HexDigit(v[i + 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = vec4(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

bool SameStyle(const TextRun& a, const TextRun& b) {
    return a.bold == b.bold && a.italic == b.italic && a.hasColor == b.hasColor &&
           (!a.hasColor || a.color == b.color);
}

// Joins text of equal style into one run and never adds an empty run. BreakLines counts on that
// when it takes a line without runs to be a line without text.
void AppendPiece(std::vector<TextRun>& runs, const TextRun& style, std::string_view piece) {
    if (piece.empty()) return;
    if (runs.empty() || !SameStyle(runs.back(), style)) {
        TextRun r = style;
        // The style may be a whole run with text of its own, of which only the look is wanted.
        r.text.clear();
        runs.push_back(std::move(r));
    }
    runs.back().text.append(piece);
}

}  // namespace

void Text::SetMeasure(MeasureFn fn) {
    MeasureSlot() = std::move(fn);
    ++g_measureEpoch;
}

vec2 Text::Measure(const std::string& text, float size, bool boldFace) {
    const MeasureFn& fn = MeasureSlot();
    return fn ? fn(text, size, boldFace) : DefaultMeasure(text, size, boldFace);
}

void Text::SetText(std::string_view value) {
    // Equal text keeps the revision, and with it the cached runs and lines.
    if (value == text_) return;
    text_.assign(value);
    ++revision_;
}

void Text::RebuildRuns() const {
    if (runsRevision_ == revision_ && runsRich_ == richText && runsBold_ == bold) return;
    runsRevision_ = revision_;
    runsRich_ = richText;
    runsBold_ = bold;
    runs_.clear();
    plain_.clear();
    TextRun style;
    style.bold = bold;
    if (!richText) {
        AppendPiece(runs_, style, text_);
        plain_ = text_;
        return;
    }
    int boldDepth = 0, italicDepth = 0;
    std::vector<vec4> colors;
    std::string_view s = text_;
    std::size_t i = 0, start = 0;
    // Emits the text since the last recognized tag, in the style that held before the tag at
    // `end`.
    auto flush = [&](std::size_t end) {
        AppendPiece(runs_, style, s.substr(start, end - start));
        plain_.append(s.substr(start, end - start));
    };
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        std::size_t close = s.find('>', i);
        // A '<' that is never closed is plain text, emitted by the last flush.
        if (close == std::string_view::npos) break;
        std::string_view tag = s.substr(i + 1, close - i - 1);
        bool known = true;
        TextRun next = style;
        if (tag == "b") {
            ++boldDepth;
        } else if (tag == "/b") {
            // Depth is counted so that an inner closing tag doesn't end an outer one; a stray
            // closing tag is ignored.
            if (boldDepth > 0) --boldDepth;
        } else if (tag == "i") {
            ++italicDepth;
        } else if (tag == "/i") {
            if (italicDepth > 0) --italicDepth;
        } else if (tag.substr(0, 6) == "color=") {
            vec4 c;
            std::string_view v = tag.substr(6);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            if (ParseColor(v, c))
                colors.push_back(c);
            else
                known = false;
        } else if (tag == "/color") {
            if (!colors.empty()) colors.pop_back();
        } else {
            known = false;
        }
        if (!known) {
            // `start` stays where it was, so an unknown tag is shown as typed.
            i = close + 1;
            continue;
        }
        // Must come before the style changes. In "a<b>c", flush(1) emits "a" unbolded, then start
        // becomes 4 and "c" is emitted bold.
        flush(i);
        next.bold = bold || boldDepth > 0;
        next.italic = italicDepth > 0;
        next.hasColor = !colors.empty();
        // After a closing colour tag, the enclosing colour applies again.
        next.color = colors.empty() ? vec4(1.0f) : colors.back();
        style = next;
        i = close + 1;
        start = i;
    }
    flush(s.size());
}

const std::vector<TextRun>& Text::Runs() const {
    RebuildRuns();
    return runs_;
}

const std::string& Text::PlainText() const {
    RebuildRuns();
    return plain_;
}

float Text::LineHeight() const {
    return Measure(std::string(), EffectiveFontSize(), bold).y * lineSpacing;
}

// Fills each line greedily. At width 50 and 5.5 per character, "abcd efgh" takes 49.5 and stays
// whole, while "abcd efghi" would take 55 and breaks at the space. There is at least one line,
// even for empty text.
void Text::BreakLines(float width, float size, bool wrap, std::vector<TextLine>& out) const {
    out.clear();
    out.emplace_back();
    const std::vector<TextRun>& runs = Runs();
    std::string piece;
    // Spaces waiting between the last word and the next; dropped at a break.
    std::vector<std::pair<const TextRun*, std::string>> pendingSpaces;
    float pendingWidth = 0.0f;
    auto flushSpaces = [&]() {
        TextLine& line = out.back();
        for (auto& [style, sp] : pendingSpaces)
            AppendPiece(line.runs, *style, sp);
        line.width += pendingWidth;
        pendingSpaces.clear();
        pendingWidth = 0.0f;
    };
    auto newLine = [&]() {
        pendingSpaces.clear();
        pendingWidth = 0.0f;
        out.emplace_back();
    };
    auto placeWord = [&](const TextRun& style, const std::string& word) {
        float w = Measure(word, size, style.bold).x;
        TextLine* line = &out.back();
        bool lineHasText = !line->runs.empty();
        // The test for text on the line prevents a blank line before a word that is too wide for
        // any line.
        if (wrap && lineHasText && line->width + pendingWidth + w > width) {
            newLine();
            line = &out.back();
            lineHasText = false;
        }
        if (wrap && !lineHasText && w > width) {
            // A word wider than the line breaks between characters.
            std::size_t i = 0;
            std::string part;
            while (i < word.size()) {
                // Steps by whole UTF-8 characters, so none is cut in two.
                std::size_t n = utf8::Next(word, i);
                std::string more = part + word.substr(i, n - i);
                float mw = Measure(more, size, style.bold).x;
                // Each line takes at least one character, so the loop ends however narrow the
                // width. At width 12 and 5.5 per character, "abcde" becomes "ab", "cd" and "e".
                if (!part.empty() && out.back().width + pendingWidth + mw > width) {
                    flushSpaces();
                    AppendPiece(out.back().runs, style, part);
                    out.back().width += Measure(part, size, style.bold).x;
                    newLine();
                    part = word.substr(i, n - i);
                } else {
                    part = std::move(more);
                }
                i = n;
            }
            flushSpaces();
            AppendPiece(out.back().runs, style, part);
            out.back().width += Measure(part, size, style.bold).x;
            return;
        }
        flushSpaces();
        AppendPiece(out.back().runs, style, word);
        out.back().width += w;
    };
    for (const TextRun& run : runs) {
        const std::string& s = run.text;
        std::size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\n') {
                // A newline breaks even with wrapping off, and one at the end of the text leaves
                // an empty last line.
                newLine();
                ++i;
            } else if (c == ' ' || c == '\t') {
                std::size_t j = i;
                while (j < s.size() && (s[j] == ' ' || s[j] == '\t'))
                    ++j;
                std::string sp = s.substr(i, j - i);
                pendingWidth += Measure(sp, size, run.bold).x;
                // Points into runs_, which stays as it is until the breaking is done.
                pendingSpaces.emplace_back(&run, std::move(sp));
                i = j;
            } else {
                std::size_t j = i;
                while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\n')
                    ++j;
                piece.assign(s, i, j - i);
                placeWord(run, piece);
                i = j;
            }
        }
    }
    // Trailing spaces at the very end count (a caret after a typed space stays after it).
    if (!pendingSpaces.empty()) flushSpaces();
}

void Text::RebuildLines(float width, float size) const {
    // Height and minimum size matter only to best fit; without it, a change of height alone keeps
    // the lines.
    bool same = linesRevision_ == revision_ && linesMeasureEpoch_ == g_measureEpoch &&
                linesWidth_ == width && linesSize_ == size && linesWrap_ == wrapping &&
                linesBold_ == bold && linesRich_ == richText && linesBestFit_ == bestFit &&
                (!bestFit || (linesHeight_ == height_ && linesMin_ == bestFitMinSize));
    if (same) return;
    linesRevision_ = revision_;
    linesMeasureEpoch_ = g_measureEpoch;
    linesWidth_ = width;
    linesSize_ = size;
    linesWrap_ = wrapping;
    linesBold_ = bold;
    linesRich_ = richText;
    linesBestFit_ = bestFit;
    linesHeight_ = height_;
    linesMin_ = bestFitMinSize;
    effectiveSize_ = size;
    BreakLines(width, size, wrapping, lines_);
    if (!bestFit) return;
    auto fits = [&](float s) {
        // Measured at the size being tried: LineHeight() would use the effective size, which isn't
        // settled until the search ends. The small tolerances absorb rounding when the text just
        // fills the rect.
        float lh = Measure(std::string(), s, bold).y * lineSpacing;
        if (static_cast<float>(lines_.size()) * lh > height_ + 1e-3f) return false;
        for (const TextLine& l : lines_)
            if (l.width > width + 1e-3f) return false;
        return true;
    };
    float s = size;
    // Goes down in steps of 1 and breaks again each time, since smaller text fits more on a line.
    // From 20 with a minimum of 10.5 it stops at 11 at the latest, and that size is used even if
    // the text still doesn't fit.
    while (!fits(s) && s - 1.0f >= bestFitMinSize) {
        s -= 1.0f;
        BreakLines(width, s, wrapping, lines_);
    }
    effectiveSize_ = s;
}

const std::vector<TextLine>& Text::Lines() const {
    // Without a rect the limits are practically endless, so text neither wraps nor shrinks.
    vec2 rs(std::numeric_limits<float>::max());
    if (const RectTransform* rt = rectTransform()) rs = rt->size();
    height_ = rs.y;
    // Unwrapped lines ignore the width when breaking, but best fit still measures against it.
    RebuildLines(rs.x, fontSize);
    return lines_;
}

float Text::EffectiveFontSize() const {
    if (!bestFit) return fontSize;
    // Called for its side effect: it brings effectiveSize_ up to date.
    Lines();
    return effectiveSize_;
}

float Text::PreferredWidth() const {
    if (prefRevision_ != revision_ || prefEpoch_ != g_measureEpoch || prefSize_ != fontSize ||
        prefBold_ != bold || prefRich_ != richText) {
        prefRevision_ = revision_;
        prefEpoch_ = g_measureEpoch;
        prefSize_ = fontSize;
        prefBold_ = bold;
        prefRich_ = richText;
        // Broken without wrapping into a separate list, so the lines in use aren't disturbed. The
        // result ignores the current rect and uses fontSize even with best fit.
        BreakLines(std::numeric_limits<float>::max(), fontSize, false, prefLines_);
        prefWidth_ = 0.0f;
        for (const TextLine& l : prefLines_)
            prefWidth_ = std::max(prefWidth_, l.width);
    }
    return prefWidth_;
}

float Text::PreferredHeight() const {
    // Wrapped lines depend on the current width, so the width must be settled before this height
    // is asked for.
    const std::vector<TextLine>& lines = Lines();
    float lh = Measure(std::string(), EffectiveFontSize(), bold).y * lineSpacing;
    return static_cast<float>(lines.size()) * lh;
}

}  // namespace eng
