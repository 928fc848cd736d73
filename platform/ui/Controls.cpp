#include "platform/ui/Controls.h"

#include <algorithm>
#include <limits>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace eng {

namespace {

const Canvas* RootCanvasOf(const Transform& t) {
    const Canvas* found = nullptr;
    for (const Transform* p = &t; p; p = p->parent())
        if (const Canvas* c = p->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

vec2 ToScreen(const Canvas* canvas, vec3 world) {
    return canvas ? canvas->WorldToScreen(world) : vec2(world);
}

template <class T>
T* Enabled(const GameObject& go) {
    T* c = go.GetComponent<T>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

// A component other than the stock controls that takes presses or clicks.
bool HasOtherPressHandler(const GameObject& go) {
    for (auto& c : go.components()) {
        if (!c->isActiveAndEnabled() || dynamic_cast<const Selectable*>(c.get())) continue;
        if (dynamic_cast<const IPointerClickHandler*>(c.get()) ||
            dynamic_cast<const IPointerDownHandler*>(c.get()))
            return true;
    }
    return false;
}

void Describe(const Canvas& canvas, GameObject& go, std::vector<ControlInfo>& out) {
    float groupAlpha = CanvasGroup::AlphaOf(go);
    if (groupAlpha <= 0.0f) return;
    ControlInfo info;
    if (InputField* f = Enabled<InputField>(go)) {
        info.kind = "input";
        info.text = f->text();
        info.interactable = f->IsInteractable();
    } else if (Toggle* t = Enabled<Toggle>(go)) {
        info.kind = "toggle";
        info.isOn = t->isOn();
        info.interactable = t->IsInteractable();
        if (Text* label = go.GetComponentInChildren<Text>()) info.text = label->PlainText();
    } else if (Button* b = Enabled<Button>(go)) {
        info.kind = "button";
        info.interactable = b->IsInteractable();
        if (Text* label = go.GetComponentInChildren<Text>()) info.text = label->PlainText();
    } else if (Text* t = Enabled<Text>(go)) {
        if (t->EffectiveColor().a <= 0.0f) return;
        info.kind = "text";
        info.text = t->PlainText();
    } else if (Image* img = Enabled<Image>(go)) {
        if (!HasOtherPressHandler(go) || img->EffectiveColor().a <= 0.0f) return;
        info.kind = "image";
        info.interactable = true;
    } else {
        return;
    }
    info.id = ControlId(go);
    info.object = &go;
    if (RectTransform* rt = go.GetComponent<RectTransform>()) {
        vec2 lo, hi;
        ScreenBox(*rt, lo, hi);
        info.x = lo.x;
        info.y = static_cast<float>(go.engine().screenHeight) - hi.y;
        info.width = hi.x - lo.x;
        info.height = hi.y - lo.y;
    }
    out.push_back(std::move(info));
    (void)canvas;
}

void Walk(const Canvas& canvas, Transform& t, std::vector<ControlInfo>& out) {
    GameObject* go = t.gameObject();
    if (!go->activeSelf()) return;
    Describe(canvas, *go, out);
    for (Transform* ch : t.children())
        Walk(canvas, *ch, out);
}

}  // namespace

std::string ControlId(const GameObject& go) {
    return go.transform().Path();
}

void ScreenBox(const RectTransform& rt, vec2& min, vec2& max) {
    const Canvas* canvas = RootCanvasOf(rt.transform());
    vec3 corners[4];
    rt.GetWorldCorners(corners);
    min = vec2(std::numeric_limits<float>::max());
    max = vec2(-std::numeric_limits<float>::max());
    for (const vec3& c : corners) {
        vec2 s = ToScreen(canvas, c);
        min = glm::min(min, s);
        max = glm::max(max, s);
    }
}

vec2 ScreenCenter(const RectTransform& rt) {
    const Canvas* canvas = RootCanvasOf(rt.transform());
    vec3 world = rt.transform().TransformPoint(vec3(rt.rect().center(), 0.0f));
    return ToScreen(canvas, world);
}

void ListControls(Engine& engine, std::vector<ControlInfo>& out) {
    out.clear();
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::ActiveCanvases(engine))
        if (c->isActiveAndEnabled() && c->isRootCanvas()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->CanvasOrder() > b->CanvasOrder();
    });
    for (Canvas* c : canvases) {
        c->ForceUpdate();
        Walk(*c, c->transform(), out);
    }
}

GameObject* FindControl(Engine& engine, std::string_view s) {
    bool quoted = s.size() >= 2 && s.front() == '"' && s.back() == '"';
    if (!quoted && !s.empty()) {
        GameObject* go = engine.FindByPath(s, false);
        if (go && go->activeInHierarchy()) return go;
    }
    std::string_view label = quoted ? s.substr(1, s.size() - 2) : s;
    std::vector<ControlInfo> list;
    ListControls(engine, list);
    GameObject* control = nullptr;
    for (const ControlInfo& c : list) {
        if (c.kind == "text" || c.text != label) continue;
        if (c.interactable) return c.object;
        if (!control) control = c.object;
    }
    if (control) return control;
    for (const ControlInfo& c : list) {
        if (c.kind != "text" || c.text != label) continue;
        // A label stands for the control it belongs to.
        for (Transform* t = &c.object->transform(); t; t = t->parent())
            if (Enabled<Selectable>(*t->gameObject())) return t->gameObject();
        return c.object;
    }
    return nullptr;
}

}  // namespace eng
