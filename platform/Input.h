#pragma once
// Pointer, wheel, key and text input. The fronts push raw events; the engine turns them, in
// the input phase of a frame, into pointer events on the topmost interface element under the
// pointer (interface raycasters first), else on the nearest collider hit by the main camera's
// ray. A press that moves more than dragThreshold pixels becomes a drag (begin / drag / end);
// a press released without a drag is a click (a tap).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/MathUtil.h"
#include "platform/Ref.h"

namespace eng {

class Engine;
class GameObject;
class Collider;
class Camera;

struct RaycastHit {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    float distance = 0.0f;
    vec3 worldPosition{0.0f};
    bool isInterface = false;
    // Interface hits: higher is drawn on top.
    std::int64_t sortKey = 0;
};

struct PointerEventData {
    int pointerId = 0;
    vec2 position{0.0f};       // screen pixels, origin bottom left
    vec2 delta{0.0f};          // since the previous event of this pointer
    vec2 pressPosition{0.0f};  // where the press began
    vec2 scrollDelta{0.0f};
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    RaycastHit pointerCurrentRaycast;
    RaycastHit pointerPressRaycast;
    Ref<GameObject> pointerPress;  // handler object that received the press
    Ref<GameObject> pointerDrag;   // handler object that receives the drag
    Ref<GameObject> pointerEnter;  // object under the pointer
    bool used = false;
    void Use() { used = true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
// What the front is told when a text field takes the keyboard: its text so far (a phone's
// keyboard edits a copy of it) and whether digits alone go in (a number pad).
struct TextInputRequest {
    std::string text;
    bool digitsOnly = false;
    bool operator==(const TextInputRequest&) const = default;
};

// Keyboard text for the focused control (text entry).
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnKey(std::string_view key) = 0;
    // True while it takes typed text, filling in what the front is told.
    virtual bool EditingText(TextInputRequest& request) const = 0;
};

// The front's side of typed text: the desktop turns its text events on and off, a phone's page
// brings up and hides the on-screen keyboard.
class ITextInputFront {
public:
    virtual ~ITextInputFront() = default;
    virtual void StartTextInput(const TextInputRequest& request) = 0;
    virtual void StopTextInput() = 0;
};

// Interface raycasters (canvases) answer which of their elements lie under a screen point.
class IUiRaycaster {
public:
    virtual ~IUiRaycaster() = default;
    virtual void RaycastUi(vec2 screen, std::vector<RaycastHit>& hits) = 0;
};

enum class PointerPhase { Down, Move, Up, Cancel };

class InputSystem {
public:
    explicit InputSystem(Engine& engine) : engine_(engine) {}

    // --- fronts push events -------------------------------------------------------------------
    void PushPointer(PointerPhase phase, int pointerId, vec2 screenPosition);
    void PushWheel(vec2 screenPosition, vec2 delta);
    // Key names: "Escape", "O", "F11", "Return", "Backspace", "Left", "Right", "Delete", ...
    void PushKey(const std::string& key, bool down);
    void PushText(const std::string& utf8);

    // --- game code reads state ---------------------------------------------------------------
    int touchCount() const { return static_cast<int>(pointers_.size()); }
    bool GetKeyDown(std::string_view key) const;
    bool GetKey(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;
    bool GetPointerDown() const { return pointerDownThisFrame_; }
    bool GetPointerUp() const { return pointerUpThisFrame_; }
    bool anyPointerHeld() const { return !pointers_.empty(); }
    vec2 pointerPosition() const { return lastPosition_; }
    float dragThreshold = 10.0f;

    // Raycast everything under a screen point: interface hits (topmost first), then colliders
    // (nearest first).
    void RaycastAll(vec2 screen, std::vector<RaycastHit>& hits) const;
    // The control keyboard text goes to (text entry); cleared by a press elsewhere.
    GameObject* selected() const { return selected_.get(); }
    void SetSelected(GameObject* go) { selected_.Reset(go); }
    // Typed text: the front is told after each frame when a text field takes the keyboard and
    // when it lets go. Null: no front (headless).
    void SetTextInputFront(ITextInputFront* front) { textFront_ = front; }
    bool textInputActive() const { return textActive_; }
    // Whether a press here would land on a text field: a page must focus its keyboard within
    // the touch itself, before the engine's next frame sees the press.
    bool TextFieldAt(vec2 screen) const;

    void AddUiRaycaster(IUiRaycaster* r);
    void RemoveUiRaycaster(IUiRaycaster* r);

    // --- engine -------------------------------------------------------------------------------
    void ProcessEvents();
    // Tells the front when typed text starts or stops (after the frame's updates).
    void UpdateTextInput();
    void EndFrame();
    void Reset();

private:
    struct Raw {
        enum class Kind { Pointer, Wheel, Key, Text } kind = Kind::Pointer;
        PointerPhase phase = PointerPhase::Move;
        int pointerId = 0;
        vec2 position{0.0f};
        vec2 delta{0.0f};
        std::string text;
        bool down = false;
    };
    struct Pointer {
        int id;
        PointerEventData data;
    };
    void HandlePointer(const Raw& r);
    Pointer* FindPointer(int id);

    Engine& engine_;
    std::vector<Raw> queue_;
    std::vector<Pointer> pointers_;
    std::vector<IUiRaycaster*> uiRaycasters_;
    std::unordered_set<std::string> held_, downThisFrame_, upThisFrame_;
    Ref<GameObject> selected_;
    ITextInputFront* textFront_ = nullptr;
    bool textActive_ = false;
    vec2 lastPosition_{0.0f};
    bool pointerDownThisFrame_ = false;
    bool pointerUpThisFrame_ = false;
};

}  // namespace eng
