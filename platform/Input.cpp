/*
 * Turns queued raw input into handler calls on game objects, plus state that game code can poll.
 * The Push methods only append to a queue; ProcessEvents drains it in order, and a pointer event
 * is raycast, resolved to a handler object up the parent chain and delivered to that object's
 * enabled components. Each pressed pointer keeps one entry from Down to Up or Cancel, which
 * carries the press, drag and enter targets between events. Key events and typed text go to the
 * selected object instead. EndFrame has to follow the code that polls the one-frame flags, since
 * it wipes them.
 */
#include "platform/Input.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace eng {

void InputSystem::PushPointer(PointerPhase phase, int pointerId, vec2 pos) {
    Raw r;
    r.kind = Raw::Kind::Pointer;
    r.phase = phase;
    r.pointerId = pointerId;
    r.position = pos;
    queue_.push_back(std::move(r));
}

void InputSystem::PushWheel(vec2 pos, vec2 delta) {
    Raw r;
    r.kind = Raw::Kind::Wheel;
    r.position = pos;
    r.delta = delta;
    queue_.push_back(std::move(r));
}

void InputSystem::PushKey(const std::string& key, bool down) {
    Raw r;
    r.kind = Raw::Kind::Key;
    r.text = key;
    r.down = down;
    queue_.push_back(std::move(r));
}

void InputSystem::PushText(const std::string& utf8) {
    Raw r;
    r.kind = Raw::Kind::Text;
    r.text = utf8;
    queue_.push_back(std::move(r));
}

bool InputSystem::GetKeyDown(std::string_view key) const {
    return downThisFrame_.count(std::string(key)) > 0;
}
bool InputSystem::GetKey(std::string_view key) const {
    return held_.count(std::string(key)) > 0;
}
bool InputSystem::GetKeyUp(std::string_view key) const {
    return upThisFrame_.count(std::string(key)) > 0;
}

// The pointer is kept without ownership and called on each raycast, so a raycaster must be removed
// before it dies. Adding it twice has no effect, which keeps its elements from being reported
// twice.
void InputSystem::AddUiRaycaster(IUiRaycaster* r) {
    if (std::find(uiRaycasters_.begin(), uiRaycasters_.end(), r) == uiRaycasters_.end())
        uiRaycasters_.push_back(r);
}
void InputSystem::RemoveUiRaycaster(IUiRaycaster* r) {
    uiRaycasters_.erase(std::remove(uiRaycasters_.begin(), uiRaycasters_.end(), r),
                        uiRaycasters_.end());
}

void InputSystem::RaycastAll(vec2 screen, std::vector<RaycastHit>& hits) const {
    hits.clear();
    std::vector<RaycastHit> ui;
    for (IUiRaycaster* r : uiRaycasters_)
        r->RaycastUi(screen, ui);
    // A stable sort keeps elements with equal keys in the order they were reported: keys 5, 9, 5
    // become 9, then the first 5, then the second.
    std::stable_sort(ui.begin(), ui.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.sortKey > b.sortKey;
    });
    hits.insert(hits.end(), ui.begin(), ui.end());
    // Collider hits go after the interface hits, so hits.front() is a collider only when no
    // interface element was hit. Without a main camera there is no ray and only interface hits
    // remain.
    if (Camera* cam = engine_.mainCamera()) {
        std::vector<RaycastHit> phys;
        engine_.physics().RaycastAll(cam->ScreenPointToRay(screen), cam->farClipPlane,
                                     cam->cullingMask, phys);
        hits.insert(hits.end(), phys.begin(), phys.end());
    }
}

// The result points into the vector, so it holds only until a pointer is added or erased; callers
// look it up again after running handlers.
InputSystem::Pointer* InputSystem::FindPointer(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

namespace {
// The first object from `start` up its parents that has a component of handler type H.
template <class H>
GameObject* HandlerFor(GameObject* start, H** handlerOut = nullptr) {
    // Inactive objects and disabled components are passed over, not treated as the end of the
    // walk, so an ancestor can still answer. When nothing is found handlerOut is left untouched,
    // so the caller has to initialise it.
    for (GameObject* go = start; go;
         go = go->transform().parent() ? go->transform().parent()->gameObject() : nullptr) {
        if (!go->activeInHierarchy()) continue;
        for (auto& c : go->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = ComponentAs<H>(c.get())) {
                if (handlerOut) *handlerOut = h;
                return go;
            }
        }
    }
    return nullptr;
}

template <class H, class F>
void Execute(GameObject* go, F&& call) {
    if (!go) return;
    // Handlers are gathered before the first call because a call may change the component list
    // being walked. The Ref then stops the loop once a handler has destroyed the object.
    std::vector<H*> handlers;
    for (auto& c : go->components())
        if (c->isActiveAndEnabled())
            if (auto* h = ComponentAs<H>(c.get())) handlers.push_back(h);
    Ref<GameObject> alive(go);
    for (H* h : handlers) {
        if (!alive) return;
        call(*h);
    }
}
}  // namespace

void InputSystem::HandlePointer(const Raw& r) {
    lastPosition_ = r.position;
    std::vector<RaycastHit> hits;
    if (r.phase == PointerPhase::Down) {
        // A second Down for an id still held first ends the old press as an Up at the new
        // position, so that an id never has two entries.
        if (FindPointer(r.pointerId)) {
            Raw up = r;
            up.phase = PointerPhase::Up;
            HandlePointer(up);
        }
        pointerDownThisFrame_ = true;
        pointers_.push_back({r.pointerId, {}});
        PointerEventData& e = pointers_.back().data;
        e.pointerId = r.pointerId;
        e.position = e.pressPosition = r.position;
        e.eligibleForClick = true;
        RaycastAll(r.position, hits);
        if (!hits.empty()) {
            e.pointerCurrentRaycast = e.pointerPressRaycast = hits.front();
        }
        GameObject* target = hits.empty() ? nullptr : hits.front().gameObject;
        e.pointerEnter.Reset(target);
        if (target) {
            if (GameObject* enter = HandlerFor<IPointerEnterHandler>(target))
                Execute<IPointerEnterHandler>(
                    enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
        }
        // A press on anything but the selected control ends text entry.
        if (selected_ && (!target || !target->transform().IsChildOf(&selected_->transform())))
            selected_.Reset(nullptr);
        GameObject* press = target ? HandlerFor<IPointerDownHandler>(target) : nullptr;
        if (press)
            Execute<IPointerDownHandler>(press,
                                         [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        // Controls that only take clicks are still the press target.
        if (!press && target) press = HandlerFor<IPointerClickHandler>(target);
        // Re-find: handlers may have changed the pointer list.
        Pointer* p = FindPointer(r.pointerId);
        if (!p) return;
        p->data.pointerPress.Reset(press);
        p->data.pointerDrag.Reset(target ? HandlerFor<IDragHandler>(target) : nullptr);
        // An object that handles only the start of a drag can still be the drag target, but one
        // with IDragHandler takes precedence.
        if (!p->data.pointerDrag && target)
            p->data.pointerDrag.Reset(HandlerFor<IBeginDragHandler>(target));
        return;
    }

    Pointer* p = FindPointer(r.pointerId);
    if (!p) return;  // a move without a press (hover) or a stray release
    PointerEventData& e = p->data;
    // The delta needs the old position, so it is taken before the position is overwritten.
    e.delta = r.position - e.position;
    e.position = r.position;
    if (r.phase == PointerPhase::Move) {
        if (!e.dragging && e.pointerDrag) {
            vec2 d = e.position - e.pressPosition;
            // Squared lengths avoid a root, and the distance is measured from the press, so slow
            // movement adds up. With the default threshold of 10, a press at (100, 100) moved to
            // (106, 108) gives 36 + 64 = 100 and starts the drag. The same move then also delivers
            // the first OnDrag below.
            if (glm::dot(d, d) >= dragThreshold * dragThreshold) {
                e.dragging = true;
                e.eligibleForClick = false;
                if (GameObject* go = e.pointerDrag.get())
                    Execute<IBeginDragHandler>(go, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
                p = FindPointer(r.pointerId);
                if (!p) return;
            }
        }
        if (p->data.dragging)
            if (GameObject* go = p->data.pointerDrag.get())
                Execute<IDragHandler>(go, [&](IDragHandler& h) { h.OnDrag(p->data); });
        return;
    }

    // Up or cancel.
    RaycastAll(r.position, hits);
    e.pointerCurrentRaycast = hits.empty() ? RaycastHit{} : hits.front();
    GameObject* under = hits.empty() ? nullptr : hits.front().gameObject;
    PointerEventData data = e;  // handlers may remove the pointer
    // The entry goes before any release handler runs, so touchCount() no longer includes this
    // pointer inside OnPointerUp; the handlers work on the copy.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [&](const Pointer& q) { return q.id == r.pointerId; }),
                    pointers_.end());
    pointerUpThisFrame_ = true;
    if (GameObject* press = data.pointerPress.get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        GameObject* clickUnder = under ? HandlerFor<IPointerClickHandler>(under) : nullptr;
        // A click needs the release to resolve to the same object as the press, not the same hit:
        // pressing a button's icon and releasing on its label still clicks the button. Cancel
        // delivers OnPointerUp but no click.
        if (r.phase == PointerPhase::Up && data.eligibleForClick && clickUnder == press) {
            data.clickCount = 1;
            Execute<IPointerClickHandler>(press,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    // A drag that began gets its OnEndDrag on Cancel as well as on Up, wherever the pointer is
    // released.
    if (data.dragging)
        if (GameObject* go = data.pointerDrag.get())
            Execute<IEndDragHandler>(go, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    if (GameObject* enter = data.pointerEnter.get())
        if (GameObject* ex = HandlerFor<IPointerExitHandler>(enter))
            Execute<IPointerExitHandler>(ex,
                                         [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
}

void InputSystem::ProcessEvents() {
    std::vector<Raw> queue;
    // Swapping the queue out means events pushed by a handler wait for the next call, and the
    // loop's vector cannot be reallocated under it.
    queue.swap(queue_);
    for (const Raw& r : queue) {
        switch (r.kind) {
            case Raw::Kind::Pointer:
                HandlePointer(r);
                break;
            case Raw::Kind::Wheel: {
                std::vector<RaycastHit> hits;
                RaycastAll(r.position, hits);
                if (hits.empty()) break;
                PointerEventData e;
                e.position = r.position;
                e.scrollDelta = r.delta;
                e.pointerCurrentRaycast = hits.front();
                // Only the topmost hit and its parents are asked; if none of them scrolls, the
                // wheel event is dropped and not offered to hits beneath.
                if (GameObject* go = HandlerFor<IScrollHandler>(hits.front().gameObject))
                    Execute<IScrollHandler>(go, [&](IScrollHandler& h) { h.OnScroll(e); });
                break;
            }
            case Raw::Kind::Key:
                if (r.down) {
                    // A repeated down for a held key does not count as newly pressed, so the check
                    // must precede the insert. The selected object still gets OnKey for each
                    // repeat, which lets a held Backspace keep deleting.
                    if (!held_.count(r.text)) downThisFrame_.insert(r.text);
                    held_.insert(r.text);
                    if (GameObject* sel = selected_.get())
                        Execute<ITextInputHandler>(sel,
                                                   [&](ITextInputHandler& h) { h.OnKey(r.text); });
                } else {
                    held_.erase(r.text);
                    upThisFrame_.insert(r.text);
                }
                break;
            case Raw::Kind::Text:
                if (GameObject* sel = selected_.get())
                    Execute<ITextInputHandler>(
                        sel, [&](ITextInputHandler& h) { h.OnTextInput(r.text); });
                break;
        }
    }
}

bool InputSystem::TextFieldAt(vec2 screen) const {
    std::vector<RaycastHit> hits;
    RaycastAll(screen, hits);
    if (hits.empty() || !hits.front().gameObject) return false;
    // The press goes to the first handler up from the topmost hit, as a press does.
    GameObject* press = HandlerFor<IPointerDownHandler>(hits.front().gameObject);
    // The object taking the press must itself hold the text handler. If a child with its own press
    // handler sits inside a text field, the search from that child yields the field, the two
    // differ and the answer is false.
    return press && press == HandlerFor<ITextInputHandler>(press);
}

void InputSystem::UpdateTextInput() {
    TextInputRequest request;
    ITextInputHandler* handler = nullptr;
    if (GameObject* sel = selected_.get()) HandlerFor<ITextInputHandler>(sel, &handler);
    const bool active = handler && handler->EditingText(request);
    // The front hears only about changes between active and inactive, so calling this every frame
    // does not restart text entry. The state is recorded even when no front is set.
    if (active == textActive_) return;
    textActive_ = active;
    if (!textFront_) return;
    if (active)
        textFront_->StartTextInput(request);
    else
        textFront_->StopTextInput();
}

void InputSystem::EndFrame() {
    // Only the one-frame state is cleared; held keys and pressed pointers carry over to the next
    // frame.
    downThisFrame_.clear();
    upThisFrame_.clear();
    pointerDownThisFrame_ = false;
    pointerUpThisFrame_ = false;
}

void InputSystem::Reset() {
    queue_.clear();
    pointers_.clear();
    selected_.Reset(nullptr);
    // With the selection already cleared no handler is found, so a front with text entry running
    // is told to stop at once. Dropped presses get no release or drag-end calls.
    UpdateTextInput();
}

}  // namespace eng
