/*
 * Keeps one list of open panels per engine, stored as an engine service, and finds the top one by
 * comparing draw orders. OnEnable lists a panel; OnDisable and OnDestroy both end in Close, and
 * open_ keeps the panel from being listed twice or removed twice.
 */
#include "core/ModalPanel.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ui/DrawOnTop.h"

namespace {

// The engine's open panels, in no order.
struct OpenPanels {
    std::vector<ModalPanel*> list;
    static OpenPanels& Of(eng::Engine& engine) {
        if (OpenPanels* p = engine.Service<OpenPanels>()) return *p;
        auto made = std::make_shared<OpenPanels>();
        engine.SetService<OpenPanels>(made);
        return *made;
    }
};

std::uint64_t ShownAt(const ModalPanel& p) {
    const eng::DrawOnTop* top = p.gameObject()->GetComponent<eng::DrawOnTop>();
    return top ? top->order() : 0;
}

}  // namespace

ModalPanel* ModalPanel::Top(eng::Engine& engine) {
    OpenPanels* open = engine.Service<OpenPanels>();
    if (!open || open->list.empty()) return nullptr;
    return *std::max_element(
        open->list.begin(), open->list.end(),
        [](const ModalPanel* a, const ModalPanel* b) { return ShownAt(*a) < ShownAt(*b); });
}

void ModalPanel::Awake() {
    if (!gameObject()->GetComponent<eng::DrawOnTop>()) gameObject()->AddComponent<eng::DrawOnTop>();
}

void ModalPanel::OnEnable() {
    if (open_) return;
    open_ = true;
    OpenPanels::Of(engine()).list.push_back(this);
}

void ModalPanel::OnDisable() {
    Close();
}

void ModalPanel::OnDestroy() {
    Close();
}

void ModalPanel::OnCloned() {
    // The copy is not in the list itself. With open_ still true, its OnEnable would return early
    // and Top would miss it.
    open_ = false;
}

void ModalPanel::Close() {
    if (!open_) return;
    open_ = false;
    if (OpenPanels* open = engine().Service<OpenPanels>()) std::erase(open->list, this);
}
