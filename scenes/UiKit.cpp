/*
 * Small builders for UI objects made in code. The two rectangle makers create a child object under
 * a parent, the image and text helpers add a graphic to such a rectangle, and MakeButton combines
 * them into a labelled button. Each returns the new component so the caller can go on setting it
 * up. HoldScreen attaches a ModalPanel to an existing panel and decides what Back does there.
 */
#include "scenes/UiKit.h"

#include "core/ModalPanel.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ui {

eng::RectTransform* MakeRect(eng::Transform& parent, const std::string& name, eng::vec2 anchorMin,
                             eng::vec2 anchorMax, eng::vec2 offsetMin, eng::vec2 offsetMax) {
    // The engine is reached through the parent's object, so callers need no engine of their own.
    eng::GameObject* go = parent.gameObject()->engine().CreateObject(name, &parent);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->SetOffsets(offsetMin, offsetMax);
    return rt;
}

eng::RectTransform* MakeFixed(eng::Transform& parent, const std::string& name, eng::vec2 anchor,
                              eng::vec2 position, eng::vec2 size, eng::vec2 pivot) {
    eng::GameObject* go = parent.gameObject()->engine().CreateObject(name, &parent);
    auto* rt = go->AddComponent<eng::RectTransform>();
    // SetFixed takes the pivot second, while MakeFixed takes it last; all four are vec2, so the
    // compiler would not catch a mix-up.
    rt->SetFixed(anchor, pivot, position, size);
    return rt;
}

eng::Image* AddImage(eng::RectTransform* rt, eng::vec4 color, const std::string& sprite,
                     bool raycastTarget) {
    auto* img = rt->gameObject()->AddComponent<eng::Image>();
    img->color = color;
    img->sprite = sprite;
    img->raycastTarget = raycastTarget;
    return img;
}

eng::Text* AddText(eng::RectTransform* rt, const std::string& text, float fontSize, eng::vec4 color,
                   eng::TextAnchor alignment, bool bold) {
    auto* t = rt->gameObject()->AddComponent<eng::Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->bold = bold;
    // Text never takes raycasts, so a label does not get between the pointer and the button image
    // under it.
    t->raycastTarget = false;
    return t;
}

eng::Button* MakeButton(eng::Transform& parent, const std::string& name, const std::string& label,
                        eng::vec2 anchor, eng::vec2 position, eng::vec2 size, eng::vec4 color,
                        std::function<void()> onClick, float fontSize) {
    eng::RectTransform* rt = MakeFixed(parent, name, anchor, position, size);
    eng::Image* img = AddImage(rt, color, "rounded", true);
    auto* button = rt->gameObject()->AddComponent<eng::Button>();
    button->targetGraphic = img;
    // An empty function is not subscribed, since calling one would throw; such a button starts
    // without a handler from here.
    if (onClick) button->onClick.SubscribeForever(std::move(onClick));
    // The label fills the button less 8 units at the sides and 4 above and below: a 200 x 80
    // button leaves it 184 x 72.
    eng::RectTransform* labelRt = MakeRect(rt->transform(), "Label", eng::vec2(0), eng::vec2(1),
                                           eng::vec2(8, 4), eng::vec2(-8, -4));
    AddText(labelRt, label, fontSize, Palette::text, eng::TextAnchor::MiddleCenter, true);
    return button;
}

ModalPanel* HoldScreen(eng::GameObject* panel, std::function<void()> onBack) {
    auto* modal = panel->AddComponent<ModalPanel>();
    modal->onBack = std::move(onBack);
    return modal;
}

ModalPanel* HoldScreen(eng::GameObject* panel, eng::Button* close) {
    // The explicit empty function selects the overload above, leaving the panel with no Back
    // action.
    if (!close) return HoldScreen(panel, std::function<void()>());
    // Back presses the panel's own close control, so it does just what that control does.
    return HoldScreen(panel, [control = eng::Ref<eng::Button>(close)] {
        // The Ref is resolved at each Back, and nothing happens if the button is gone by then.
        if (eng::Button* b = control.get()) b->Press();
    });
}

}  // namespace ui
