/*
 * Holds one line of UTF-8 text with a byte-offset caret and runs an editing session on it. Typed
 * characters and values set from code pass the same per-character check, and the text component
 * and placeholder are then brought up to date. Focus lives both in focused_ and in the input
 * system's selection, so whatever ends a session has to settle the two together. Listeners run
 * last, after the field's own state is consistent.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace eng {

namespace {
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}  // namespace

void InputField::Awake() {
    Selectable::Awake();
    focused_ = false;
    // Text already in the field before it wakes is held to the same rules, without raising
    // onValueChanged.
    text_ = Filter(text_);
    caret_ = text_.size();
    UpdateDisplay();
}

void InputField::References(ReferenceVisitor& refs) {
    Selectable::References(refs);
    refs(textComponent, placeholder);
}

// Judges c as if inserted into text at byte offset at. For the number types nothing may go before
// a leading minus: with "-5" and the caret at 0, both a digit and a second '-' are refused, while
// "5" at 0 takes a '-'.
bool InputField::Accepts(std::string_view text, std::size_t at, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;  // control characters never go in
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::IntegerNumber:
            if (IsDigit(c)) return !(at == 0 && !text.empty() && text[0] == '-');
            return c == '-' && at == 0 && (text.empty() || text[0] != '-');
        case ContentType::DecimalNumber: {
            if (IsDigit(c)) return !(at == 0 && !text.empty() && text[0] == '-');
            if (c == '-') return at == 0 && (text.empty() || text[0] != '-');
            if (c == '.') return text.find('.') == std::string_view::npos;
            return false;
        }
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsLetter(c);
        case ContentType::Name:
            // From 0x80 up everything passes, so accented and non-Latin letters are accepted
            // without a table.
            return IsLetter(c) || c == ' ' || c == '\'' || c == '-' || c >= 0x80;
    }
    return true;
}

std::string InputField::Filter(const std::string& value) const {
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < value.size();) {
        std::size_t n = utf8::Next(value, i);
        char32_t c = utf8::Decode(value, i);
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        // Checked against what was kept so far, not against value, so positions match the result:
        // "1-2" as an IntegerNumber becomes "12". Refused characters don't use up the limit.
        if (Accepts(out, out.size(), c)) {
            out.append(value, i, n - i);
            ++count;
        }
        i = n;
    }
    return out;
}

void InputField::SetText(const std::string& value) {
    std::string v = Filter(value);
    // Compared after filtering, so a value that differs only in refused characters raises no event
    // and leaves the caret alone.
    if (v == text_) return;
    text_ = std::move(v);
    caret_ = text_.size();
    Changed();
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text_ = Filter(value);
    caret_ = text_.size();
    UpdateDisplay();
}

bool InputField::SetTextAndSubmit(const std::string& value) {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    SetText(value);
    // EndEdit returns at once on an unfocused field, so the flag is raised even if the field was
    // never selected.
    focused_ = true;
    EndEdit(true);
    return true;
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    engine().input().SetSelected(gameObject());
    // A press on a field already being edited keeps its caret and only restarts the blink.
    if (!focused_) {
        focused_ = true;
        caret_ = text_.size();
    }
    caretEpoch_ = engine().time().realtimeSinceStartup;
    UpdateDisplay();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    EndEdit(false);
}

void InputField::EndEdit(bool submit) {
    if (!focused_) return;
    // Cleared before the events, so a listener that calls DeactivateInputField does not end the
    // edit twice.
    focused_ = false;
    // After a press elsewhere the selection belongs to another object and must be left as it is.
    if (engine().input().selected() == gameObject()) engine().input().SetSelected(nullptr);
    UpdateDisplay();
    // Copies: a listener may change the text.
    std::string value = text_;
    if (submit) onSubmit.Invoke(value);
    // Read again so that onEndEdit reports what an onSubmit listener left, for example an emptied
    // field.
    value = text_;
    onEndEdit.Invoke(value);
}

int InputField::caretPosition() const {
    return static_cast<int>(utf8::Count(std::string_view(text_).substr(0, caret_)));
}

void InputField::SetCaretPosition(int characters) {
    caret_ = utf8::OffsetOf(text_, characters < 0 ? 0 : static_cast<std::size_t>(characters));
    caretEpoch_ = engine().time().realtimeSinceStartup;
}

std::size_t InputField::caretDisplayIndex() const {
    bool masked = contentType == ContentType::Password || contentType == ContentType::Pin;
    // The mask is one single-byte star per character, so the character count is also the byte
    // offset there: after "é1" caret_ is 3 but the display index is 2.
    return masked ? static_cast<std::size_t>(caretPosition()) : caret_;
}

bool InputField::caretVisible() const {
    if (!focused_) return false;
    if (caretBlinkRate <= 0.0f) return true;
    double t = engine().time().realtimeSinceStartup - caretEpoch_;
    double period = 1.0 / caretBlinkRate;
    // Lit for the first half of each period: at a rate of 0.85 that is about 0.59 of 1.18 seconds.
    // Moving caretEpoch_ to now makes the caret show at once.
    return std::fmod(t, period) < period * 0.5;
}

std::string InputField::DisplayText() const {
    if (contentType != ContentType::Password && contentType != ContentType::Pin) return text_;
    return std::string(utf8::Count(text_), '*');
}

void InputField::UpdateDisplay() {
    if (Text* t = textComponent.get()) {
        // Typed text shows as written, on one line: markup in it is not interpreted.
        t->richText = false;
        t->wrapping = false;
        t->SetText(DisplayText());
    }
    if (Text* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Changed() {
    caretEpoch_ = engine().time().realtimeSinceStartup;
    UpdateDisplay();
    std::string value = text_;
    onValueChanged.Invoke(value);
}

// Inserts what fits and is accepted, one character at a time, and reports the whole batch with a
// single event. With a limit of 6 and 5 characters present, "abc" adds just "a" in a Standard
// field.
void InputField::Insert(std::string_view utf8Text) {
    bool changed = false;
    std::size_t count = utf8::Count(text_);
    for (std::size_t i = 0; i < utf8Text.size();) {
        std::size_t n = utf8::Next(utf8Text, i);
        char32_t c = utf8::Decode(utf8Text, i);
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        if (Accepts(text_, caret_, c)) {
            text_.insert(caret_, utf8Text.substr(i, n - i));
            caret_ += n - i;
            ++count;
            changed = true;
        }
        i = n;
    }
    if (changed) Changed();
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnTextInput(std::string_view utf8Text) {
    // The field may have stopped being interactable since it took focus.
    if (!focused_ || !IsInteractable()) return;
    Insert(utf8Text);
}

void InputField::OnKey(std::string_view key) {
    if (!focused_) return;
    double now = engine().time().realtimeSinceStartup;
    if (key == "Return" || key == "Enter" || key == "KeypadEnter") {
        EndEdit(true);
    } else if (key == "Escape") {
        EndEdit(false);
    } else if (key == "Backspace") {
        if (caret_ > 0 && IsInteractable()) {
            // Steps back over a whole UTF-8 character, so a multi-byte one is never cut in half.
            std::size_t p = utf8::Prev(text_, caret_);
            text_.erase(p, caret_ - p);
            caret_ = p;
            Changed();
        }
    } else if (key == "Delete") {
        if (caret_ < text_.size() && IsInteractable()) {
            text_.erase(caret_, utf8::Next(text_, caret_) - caret_);
            Changed();
        }
    } else if (key == "Left") {
        caret_ = utf8::Prev(text_, caret_);
        caretEpoch_ = now;
    } else if (key == "Right") {
        caret_ = utf8::Next(text_, caret_);
        caretEpoch_ = now;
    } else if (key == "Home") {
        caret_ = 0;
        caretEpoch_ = now;
    } else if (key == "End") {
        caret_ = text_.size();
        caretEpoch_ = now;
    }
}

// When it returns false, request is left untouched.
bool InputField::EditingText(TextInputRequest& request) const {
    if (!focused_ || !IsInteractable()) return false;
    request.text = text_;
    request.digitsOnly = contentType == ContentType::Pin;
    return true;
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Quietly: this also runs while the scene is torn down, when listeners' objects may be gone.
    if (!focused_) return;
    focused_ = false;
    if (engine().input().selected() == gameObject()) engine().input().SetSelected(nullptr);
    UpdateDisplay();
}

// Loss of the selection is noticed here by comparison, so onEndEdit follows in the late update and
// not at the moment of the press.
void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // A press elsewhere took the keyboard away.
    if (focused_ && engine().input().selected() != gameObject()) EndEdit(false);
}

}  // namespace eng
