/*
 * Describes the interface as a flat list of controls and finds one of them again by path or label.
 * Listing lays out each root canvas, walks its tree depth first and turns each object into at most
 * one entry with its visible rectangle. Ids are built from the root down and parsed the same way,
 * so both directions must count roots and equal names in the same order. Boxes are worked out with
 * the origin at the bottom left and are flipped only when an entry is filled in.
 */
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

// Keeps climbing after a hit, so with nested canvases the outermost one is returned, or null when
// there is none.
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
        if (!c->isActiveAndEnabled() || ComponentAs<const Selectable>(c.get())) continue;
        if (ComponentAs<const IPointerClickHandler>(c.get()) ||
            ComponentAs<const IPointerDownHandler>(c.get()))
            return true;
    }
    return false;
}

// The first matching kind wins, so an object holding both a Button and an Image is listed once, as
// a button. Nothing is added for an object that is faded out, has no known kind or has no visible
// area.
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
        // An image counts as a control only if something else on its object takes presses; plain
        // decoration is left out.
        if (!HasOtherPressHandler(go) || img->EffectiveColor().w <= 0.0f) return;
        info.kind = "image";
        info.interactable = true;
    } else {
        return;
    }
    info.id = ControlId(go);
    info.object = &go;
    // Without a RectTransform the object is still listed, with a zero rectangle.
    if (RectTransform* rt = go.GetComponent<RectTransform>()) {
        vec2 lo, hi;
        if (!VisibleScreenBox(*rt, lo, hi)) return;
        info.x = lo.x;
        // The top edge becomes y: on a screen 1000 high, a box from 100 to 300 gets y = 700 and
        // height 200.
        info.y = static_cast<float>(go.engine().screenHeight) - hi.y;
        info.width = hi.x - lo.x;
        info.height = hi.y - lo.y;
    }
    out.push_back(std::move(info));
}

void Walk(Transform& t, std::vector<ControlInfo>& out) {
    GameObject* go = t.gameObject();
    // activeSelf is enough here, because an inactive parent has already ended its whole branch.
    if (!go->activeSelf()) return;
    Describe(*go, out);
    // Children are visited even when the object itself was not listed: a group below with
    // ignoreParentGroups can be visible under a faded parent.
    for (Transform* ch : t.children())
        Walk(*ch, out);
}

}  // namespace

namespace {

// Scene roots, then the survivors: the order ids count roots of one name in.
std::vector<GameObject*> Roots(Engine& engine) {
    std::vector<GameObject*> roots = engine.SceneRoots();
    std::vector<GameObject*> kept = engine.PersistentRoots();
    roots.insert(roots.end(), kept.begin(), kept.end());
    return roots;
}

// How many siblings before this one share its name, hidden ones included, so hiding a
// sibling never renumbers the others.
int SameNameIndex(const Transform& t) {
    const std::string& name = t.gameObject()->name;
    int index = 0;
    // Returns true on reaching t itself, which ends the count, so only earlier siblings add to the
    // index.
    auto count = [&](const Transform* sibling) {
        if (sibling == &t) return true;
        if (sibling->gameObject()->name == name) ++index;
        return false;
    };
    if (const Transform* parent = t.parent()) {
        for (const Transform* c : parent->children())
            if (count(c)) break;
    } else {
        for (const GameObject* r : Roots(t.gameObject()->engine()))
            if (count(&r->transform())) break;
    }
    return index;
}

// Recurses to the root first, so names come out from the top down. Index 0 is left off, and
// ParseSegment reads a missing index as 0.
void AppendId(const Transform& t, std::string& out) {
    if (t.parent()) {
        AppendId(*t.parent(), out);
        out += '/';
    }
    out += t.gameObject()->name;
    if (int i = SameNameIndex(t); i > 0) out += "[" + std::to_string(i) + "]";
}

// One step of an id: "Name" or "Name[i]".
void ParseSegment(std::string_view segment, std::string_view& name, int& index) {
    name = segment;
    index = 0;
    // Anything that is not a well formed index leaves the whole segment as the name. "Item[2]"
    // gives "Item" and 2, while "Item[]" is too short and "Item[a]" has no digit, so both stay
    // names.
    auto open = segment.rfind('[');
    if (open == std::string_view::npos || segment.size() < open + 3 || segment.back() != ']')
        return;
    std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
    int value = 0;
    for (char c : digits) {
        // Testing the value before it grows keeps it at 1000009 or less, so a long run of digits
        // cannot overflow the int.
        if (c < '0' || c > '9' || value > 100000) return;
        value = value * 10 + (c - '0');
    }
    name = segment.substr(0, open);
    index = value;
}

template <class Range, class Get>
GameObject* NthNamed(const Range& range, Get get, std::string_view name, int index) {
    for (const auto& item : range) {
        GameObject* go = get(item);
        // The index drops only on a name match: for A, B, A and index 1 the first A lowers it to
        // 0, B leaves it alone and the last A is returned.
        if (go->name == name && index-- == 0) return go;
    }
    return nullptr;
}

// Takes one segment per turn, searching the roots first and then the children of the last match.
// Inactive objects are found too; the caller decides whether they count.
GameObject* FindById(Engine& engine, std::string_view id) {
    GameObject* go = nullptr;
    while (true) {
        auto slash = id.find('/');
        std::string_view name;
        int index = 0;
        ParseSegment(id.substr(0, slash), name, index);
        if (!go)
            go = NthNamed(
                Roots(engine), [](GameObject* r) { return r; }, name, index);
        else
            go = NthNamed(
                go->transform().children(), [](Transform* c) { return c->gameObject(); }, name,
                index);
        if (!go || slash == std::string_view::npos) return go;
        id.remove_prefix(slash + 1);
    }
}

}  // namespace

std::string ControlId(const GameObject& go) {
    std::string id;
    AppendId(go.transform(), id);
    return id;
}

void ScreenBox(const RectTransform& rt, vec2& min, vec2& max) {
    const Canvas* canvas = RootCanvasOf(rt.transform());
    vec3 corners[4];
    rt.GetWorldCorners(corners);
    // Starts inverted, so the first corner replaces both limits. All four corners are needed
    // because a rotated rect has its extremes at any of them.
    min = vec2(std::numeric_limits<float>::max());
    max = vec2(-std::numeric_limits<float>::max());
    for (const vec3& c : corners) {
        vec2 s = ToScreen(canvas, c);
        min = glm::min(min, s);
        max = glm::max(max, s);
    }
}

// Intersects the box with the screen and then with each enabled mask above. The search starts at
// the parent, so a mask on the rect's own object does not clip it. Both outputs are written even
// when the result is false.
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
    // Boxes that miss each other cross over: 0 to 100 cut by a mask from 120 to 200 gives min 120
    // and max 100, hence false.
    return max.x > min.x && max.y > min.y;
}

vec2 ScreenCenter(const RectTransform& rt) {
    vec2 lo, hi;
    bool clipped = false;
    for (const Transform* t = rt.transform().parent(); t && !clipped; t = t->parent()) {
        const RectMask2D* m = t->gameObject()->GetComponent<RectMask2D>();
        clipped = m && m->isActiveAndEnabled();
    }
    // With no mask above, or nothing left visible, the full rect's centre is used, which may lie
    // off the screen.
    if (clipped && VisibleScreenBox(rt, lo, hi)) return (lo + hi) * 0.5f;
    const Canvas* canvas = RootCanvasOf(rt.transform());
    vec3 world = rt.transform().TransformPoint(vec3(rt.rect().center(), 0.0f));
    return ToScreen(canvas, world);
}

void ListControls(Engine& engine, std::vector<ControlInfo>& out) {
    out.clear();
    std::vector<Canvas*> canvases;
    Canvas::SortedRootCanvases(engine, canvases);
    // The sorted list has the topmost canvas last, so it is read backwards. Layout runs before the
    // walk because the rectangles depend on it.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        (*it)->ForceUpdate();
        Walk((*it)->transform(), out);
    }
}

// Tries an id first, unless the text is quoted, then control labels, then plain texts. The id path
// does no layout and ignores visibility apart from being active; label matches come from the
// visible list.
GameObject* FindControl(Engine& engine, std::string_view s) {
    bool quoted = s.size() >= 2 && s.front() == '"' && s.back() == '"';
    if (!quoted && !s.empty()) {
        GameObject* go = FindById(engine, s);
        if (go && go->activeInHierarchy()) return go;
    }
    std::string_view label = quoted ? s.substr(1, s.size() - 2) : s;
    std::vector<ControlInfo> list;
    ListControls(engine, list);
    GameObject* control = nullptr;
    for (const ControlInfo& c : list) {
        if (c.kind == "text" || c.text != label) continue;
        // An interactable match wins at once; the first locked one is kept only as a fallback, so
        // a disabled "Buy" on top does not hide a usable one further down.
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
