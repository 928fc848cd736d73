/*
 * Drives one input field through the engine's input queue: pointer, key and text events are
 * pushed, a frame is stepped, and the field's text, focus and the strings its listeners received
 * are checked. The fixture builds the field and appends each value-changed, submit and end-edit
 * event to its own list, so tests can check how often an event fired as well as its text. Typing
 * reaches the field only while it is selected, so tests select it before they type. The last test
 * also installs a recording front to check when text input starts and stops.
 */
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiFixture.h"

namespace eng::uitest {
namespace {

class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        engine.Build([&] {
            Image* bg = MakeImage("Code", canvas->transform(), vec2(540, 960), vec2(600, 100));
            Text* shown = MakeText("Text", bg->transform(), "");
            Text* hint = MakeText("Placeholder", bg->transform(), "Enter code...");
            // The labels lie over the background image. With their raycasts off, a press lands on
            // the image, whose object carries the field.
            shown->raycastTarget = hint->raycastTarget = false;
            field = bg->gameObject()->AddComponent<InputField>();
            field->textComponent = shown;
            field->placeholder = hint;
        });
        field->onValueChanged.SubscribeForever(
            [this](const std::string& s) { changes.push_back(s); });
        field->onSubmit.SubscribeForever([this](const std::string& s) { submitted.push_back(s); });
        field->onEndEdit.SubscribeForever([this](const std::string& s) { ended.push_back(s); });
        Step();
    }
    void Select() { Click(Px(vec2(540, 960))); }
    // Press and release are both queued before the single step, so one call is one complete
    // keystroke.
    void Key(const std::string& k) {
        engine.input().PushKey(k, true);
        engine.input().PushKey(k, false);
        Step();
    }
    void Type(const std::string& s) {
        engine.input().PushText(s);
        Step();
    }
    // Reads the label rather than the field's own text, because the two differ for a pin, which is
    // shown masked.
    std::string Shown() { return field->textComponent->text(); }

    Canvas* canvas = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> changes, submitted, ended;
};

TEST_F(InputFieldTest, ClickSelectsThenTypingEditsAndReturnSubmits) {
    Type("ignored");  // nothing selected yet
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->placeholder->enabled());

    Select();
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(engine.input().selected(), field->gameObject());
    Type("helo");
    // The caret goes from 4 to 3, so the next letter lands between "hel" and "o". That gives
    // "hello" with the caret back at 4, not at the end.
    Key("Left");
    Type("l");
    EXPECT_EQ(field->text(), "hello");
    EXPECT_EQ(field->caretPosition(), 4);
    EXPECT_EQ(Shown(), "hello");
    EXPECT_FALSE(field->placeholder->enabled());
    // Backspace at the end takes the "o" and Delete at the start takes the "h", leaving "ell".
    Key("End");
    Key("Backspace");
    Key("Home");
    Key("Delete");
    EXPECT_EQ(field->text(), "ell");
    EXPECT_EQ(changes.back(), "ell");

    Key("Return");
    EXPECT_EQ(submitted, (std::vector<std::string>{"ell"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"ell"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(engine.input().selected(), nullptr);
    // Return has cleared the selection, so this text reaches no field and the submitted value
    // stays.
    Type("x");
    EXPECT_EQ(field->text(), "ell");
}

TEST_F(InputFieldTest, EscapeAndPressingElsewhereEndEditingWithoutSubmitting) {
    Select();
    Type("abc");
    // Escape keeps what was typed: the end-edit event carries "abc" rather than the text from
    // before the edit.
    Key("Escape");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));

    Select();
    Click(Px(vec2(100, 100)));  // empty screen
    Step();
    EXPECT_FALSE(field->isFocused());
    // Ending an edit raises the event even though nothing was typed this time.
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_TRUE(submitted.empty());

    // A field that is hidden while focused lets go of the keyboard without raising events.
    Select();
    field->gameObject()->SetActive(false);
    // Checked without a step in between: deactivating the object must itself drop the focus.
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(engine.input().selected(), nullptr);
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFieldTest, ContentTypeAndLimitFilterWhatIsTyped) {
    struct Case {
        InputField::ContentType type;
        // Zero means no limit.
        int limit;
        std::string typed, expected;
    };
    // A character that doesn't fit is dropped and typing goes on: "-12a3-4" loses the "a" and the
    // second minus, which is allowed only in front, and "3.1.4x" loses its second point and the
    // "x".
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "Hi there!", "Hi there!"},
        {InputField::ContentType::Standard, 4, "Hi there!", "Hi t"},
        {InputField::ContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
        {InputField::ContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
        {InputField::ContentType::Alphanumeric, 0, "ab-12 c", "ab12c"},
        {InputField::ContentType::Pin, 3, "12345", "123"},
        {InputField::ContentType::Standard, 3, "\xC3\xA9t\xC3\xA9s",
         "\xC3\xA9t\xC3\xA9"},  // counts characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetTextWithoutNotify("");
        Select();
        // Sends one UTF-8 character per event, as a keyboard would. Bytes of the form 10xxxxxx
        // continue the character before them, so the last case goes out in pieces of 2, 1, 2 and 1
        // bytes, and its limit of 3 keeps 5 bytes.
        for (std::size_t i = 0; i < c.typed.size();) {
            std::size_t n = i + 1;
            while (n < c.typed.size() && (static_cast<unsigned char>(c.typed[n]) & 0xC0) == 0x80)
                ++n;
            Type(c.typed.substr(i, n - i));
            i = n;
        }
        EXPECT_EQ(field->text(), c.expected);
        // Ends the edit so that the next case starts from an unfocused field.
        Key("Escape");
    }
    field->contentType = InputField::ContentType::Pin;
    field->characterLimit = 0;
    field->SetTextWithoutNotify("42");
    EXPECT_EQ(Shown(), "**");
}

TEST_F(InputFieldTest, BackspaceRemovesAWholeCharacter) {
    Select();
    Type("a\xE2\x82\xAC");  // a, euro sign
    Key("Backspace");
    EXPECT_EQ(field->text(), "a");
    Key("Backspace");
    // One more than there are characters: on an empty field Backspace must do nothing.
    Key("Backspace");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->placeholder->enabled());
}

TEST_F(InputFieldTest, SetTextAndSubmitRunsTheSubmitListeners) {
    // Works without selecting the field first, and leaves it unfocused.
    EXPECT_TRUE(field->SetTextAndSubmit("GALAXY"));
    EXPECT_EQ(submitted, (std::vector<std::string>{"GALAXY"}));
    EXPECT_EQ(Shown(), "GALAXY");
    EXPECT_FALSE(field->isFocused());

    field->interactable = false;
    EXPECT_FALSE(field->SetTextAndSubmit("NOPE"));
    // A refused call changes nothing: the old text stays and no submit is raised.
    EXPECT_EQ(field->text(), "GALAXY");
    EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(InputFieldTest, CaretBlinksOnlyWhileFocused) {
    EXPECT_FALSE(field->caretVisible());
    Select();
    bool seenOn = false, seenOff = false;
    // Must run long enough to cover both a visible and a hidden phase of the blink.
    for (int i = 0; i < 90; ++i) {
        Step();
        (field->caretVisible() ? seenOn : seenOff) = true;
    }
    EXPECT_TRUE(seenOn);
    EXPECT_TRUE(seenOff);
}

// Records what the engine tells the front about typed text.
struct RecordingTextFront : ITextInputFront {
    void StartTextInput(const TextInputRequest& r) override {
        // The text at the start of the edit is part of the entry, so an empty pin field gives
        // "start  digits" with two spaces.
        calls.push_back("start " + r.text + (r.digitsOnly ? " digits" : ""));
    }
    void StopTextInput() override { calls.push_back("stop"); }
    std::vector<std::string> calls;
};

TEST_F(InputFieldTest, TheFrontIsToldWhenTypedTextStartsAndStops) {
    RecordingTextFront front;
    engine.input().SetTextInputFront(&front);
    using Calls = std::vector<std::string>;

    // A press on the field is known before any frame sees it (the page focuses its keyboard
    // inside the touch).
    EXPECT_TRUE(engine.input().TextFieldAt(Px(vec2(540, 960))));
    // Off centre but still inside the field, which spans 240 to 840 across and 910 to 1010 up.
    EXPECT_TRUE(engine.input().TextFieldAt(Px(vec2(300, 940))));
    EXPECT_FALSE(engine.input().TextFieldAt(Px(vec2(100, 100))));
    EXPECT_FALSE(engine.input().textInputActive());

    field->SetTextWithoutNotify("ab");
    Select();
    EXPECT_TRUE(engine.input().textInputActive());
    Type("c");
    Key("Return");  // submitting lets go
    // Typing "c" adds no call: the front hears only of the start, with the text of that moment,
    // and of the stop.
    EXPECT_EQ(front.calls, (Calls{"start ab", "stop"}));
    EXPECT_FALSE(engine.input().textInputActive());

    Select();
    Click(Px(vec2(100, 100)));  // a press elsewhere
    Step();
    Select();
    field->gameObject()->SetActive(false);  // hidden while focused
    Step();
    EXPECT_EQ(front.calls, (Calls{"start ab", "stop", "start abc", "stop", "start abc", "stop"}));

    // A field that takes no typing never raises the keyboard; a pin asks for the number pad.
    field->gameObject()->SetActive(true);
    field->interactable = false;
    Select();
    // Still the six calls from above, so the click started nothing.
    EXPECT_EQ(front.calls.size(), 6u);
    field->interactable = true;
    field->contentType = InputField::ContentType::Pin;
    field->SetTextWithoutNotify("");
    Select();
    EXPECT_EQ(front.calls.back(), "start  digits");

    // A scene change lets go too.
    engine.input().Reset();
    EXPECT_EQ(front.calls.back(), "stop");
    // The front is a local that the input holds by pointer, so it must be detached before it goes
    // out of scope.
    engine.input().SetTextInputFront(nullptr);
}

}  // namespace
}  // namespace eng::uitest
