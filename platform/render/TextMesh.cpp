/*
 * Holds the text and layout settings of a world label and counts their changes in version_. Each
 * setter returns early when the value stays the same, so repeating a call does not cause a new
 * layout. Registration with the render registry follows enable, disable and destroy.
 */
#include "platform/render/TextMesh.h"

#include "platform/GameObject.h"
#include "platform/render/RenderRegistry.h"

namespace eng {

void TextMesh::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    ++version_;
}

void TextMesh::SetCharacterSize(float s) {
    // NaN differs even from itself, so without the finite test it would raise the version on every
    // call.
    if (s == characterSize_ || !std::isfinite(s)) return;
    characterSize_ = s;
    ++version_;
}

void TextMesh::SetFontSize(int s) {
    s = std::max(0, s);
    if (s == fontSize_) return;
    fontSize_ = s;
    ++version_;
}

void TextMesh::SetAnchor(TextAnchor a) {
    if (a == anchor_) return;
    anchor_ = a;
    ++version_;
}

void TextMesh::SetAlignment(TextAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    ++version_;
}

void TextMesh::SetBold(bool b) {
    if (b == bold_) return;
    bold_ = b;
    ++version_;
}

void TextMesh::SetLineSpacing(float s) {
    if (s == lineSpacing_ || !std::isfinite(s)) return;
    lineSpacing_ = s;
    ++version_;
}

vec2 TextMesh::anchorPivot() const {
    int i = static_cast<int>(anchor_);
    // Columns run left to right, rows top to bottom: value 5 is column 2, row 1, giving (1.0,
    // 0.5).
    return vec2(static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f);
}

void TextMesh::OnEnable() {
    RenderRegistry::Of(engine()).Add(this);
}
void TextMesh::OnDisable() {
    RenderRegistry::Of(engine()).Remove(this);
}
void TextMesh::OnDestroy() {
    RenderRegistry::Of(engine()).Remove(this);
}

}  // namespace eng
