#pragma once
// A one-line text entry. A click selects it (keyboard text goes to it); typed text is checked
// against the content type and the character limit; Return submits, Escape leaves.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/ui/Selectable.h"

namespace eng {

class Text;

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
    ENG_COMPONENT(InputField)
public:
    enum class ContentType {
        Standard,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        Password,
        Pin
    };

    Ref<Text> textComponent;
    Ref<Text> placeholder;
    int characterLimit = 0;  // in characters; 0 = no limit
    ContentType contentType = ContentType::Standard;
    float caretBlinkRate = 0.85f;  // blinks per second

    Event<const std::string&> onValueChanged;
    // Editing ended (Return, Escape, or a press elsewhere), with the text.
    Event<const std::string&> onEndEdit;
    // Return (or SetTextAndSubmit), with the text.
    Event<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    // The headless `type` command: replace the text (filtered as if typed) and submit it.
    // False (nothing changes) when the field could not be typed into.
    bool SetTextAndSubmit(const std::string& value);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Caret position in characters, and as a byte offset into text() for drawing.
    int caretPosition() const;
    std::size_t caretByteIndex() const { return caret_; }
    // The caret as a byte offset into DisplayText().
    std::size_t caretDisplayIndex() const;
    void SetCaretPosition(int characters);
    // Whether the caret is drawn this frame (focused, in the lit half of the blink).
    bool caretVisible() const;
    // The text as shown (masked for passwords and pins).
    std::string DisplayText() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnTextInput(std::string_view utf8) override;
    void OnKey(std::string_view key) override;
    bool EditingText(TextInputRequest& request) const override;
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void References(ReferenceVisitor& refs) override;

private:
    bool Accepts(std::string_view text, std::size_t at, char32_t c) const;
    std::string Filter(const std::string& value) const;
    void Insert(std::string_view utf8);
    void Changed();
    void UpdateDisplay();
    void EndEdit(bool submit);

    std::string text_;
    std::size_t caret_ = 0;  // byte offset, always on a character boundary
    bool focused_ = false;
    double caretEpoch_ = 0.0;
};

}  // namespace eng
