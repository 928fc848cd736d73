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
#include "platform/ui/RectMask2D.h"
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

void Describe(GameObject& go, std::vector<ControlInfo>& out) {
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
        if (t->EffectiveColor().w <= 0.0f) return;
        info.kind = "text";
        info.text = t->PlainText();
    } else if (Image* img = Enabled<Image>(go)) {
        if (!HasOtherPressHandler(go) || img->EffectiveColor().w <= 0.0f) return;
        info.kind = "image";
        info.interactable = true;
    } else {
        return;
    }
    info.id = ControlId(go);
    info.object = &go;
    if (RectTransform* rt = go.GetComponent<RectTransform>()) {
        vec2 lo, hi;
        if (!VisibleScreenBox(*rt, lo, hi)) return;
        info.x = lo.x;
        info.y = static_cast<float>(go.engine().screenHeight) - hi.y;
        info.width = hi.x - lo.x;
        info.height = hi.y - lo.y;
    }
    out.push_back(std::move(info));
}

void Walk(Transform& t, std::vector<ControlInfo>& out) {
    GameObject* go = t.gameObject();
    if (!go->activeSelf()) return;
    Describe(*go, out);
    for (Transform* ch : t.children())
        Walk(*ch, out);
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

bool VisibleScreenBox(const RectTransform& rt, vec2& min, vec2& max) {
    ScreenBox(rt, min, max);
    const Engine& engine = rt.engine();
    min = glm::max(min, vec2(0.0f));
    max = glm::min(
        max, vec2(static_cast<float>(engine.screenWidth), static_cast<float>(engine.screenHeight)));
    for (const Transform* t = rt.transform().parent(); t; t = t->parent()) {
        const RectMask2D* m = t->gameObject()->GetComponent<RectMask2D>();
        const RectTransform* mr = m && m->isActiveAndEnabled() ? m->rectTransform() : nullptr;
        if (!mr) continue;
        vec2 mlo, mhi;
        ScreenBox(*mr, mlo, mhi);
        min = glm::max(min, mlo);
        max = glm::min(max, mhi);
    }
    return max.x > min.x && max.y > min.y;
}

vec2 ScreenCenter(const RectTransform& rt) {
    vec2 lo, hi;
    bool clipped = false;
    for (const Transform* t = rt.transform().parent(); t && !clipped; t = t->parent()) {
        const RectMask2D* m = t->gameObject()->GetComponent<RectMask2D>();
        clipped = m && m->isActiveAndEnabled();
    }
    if (clipped && VisibleScreenBox(rt, lo, hi)) return (lo + hi) * 0.5f;
    const Canvas* canvas = RootCanvasOf(rt.transform());
    vec3 world = rt.transform().TransformPoint(vec3(rt.rect().center(), 0.0f));
    return ToScreen(canvas, world);
}

void ListControls(Engine& engine, std::vector<ControlInfo>& out) {
    out.clear();
    std::vector<Canvas*> canvases;
    Canvas::SortedRootCanvases(engine, canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        (*it)->ForceUpdate();
        Walk((*it)->transform(), out);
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
