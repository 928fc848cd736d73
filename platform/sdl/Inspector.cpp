#include "platform/sdl/Inspector.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

#if defined(PELLION_HAS_IMGUI)
#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#endif

namespace eng::sdl {

Inspector::~Inspector() {
    Shutdown();
}

bool Inspector::available() {
#if defined(PELLION_HAS_IMGUI)
    return true;
#else
    return false;
#endif
}

#if defined(PELLION_HAS_IMGUI)

bool Inspector::Init(SDL_Window* window, void* glContext) {
    if (ready_) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // A null name keeps ImGui from writing its settings file.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Warning("Inspector could not start");
        ImGui::DestroyContext();
        return false;
    }
    ready_ = true;
    return true;
}

// The backends go first because they keep their data in the ImGui context.
void Inspector::Shutdown() {
    if (!ready_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready_ = false;
}

void Inspector::Toggle() {
    // Becomes visible only after a successful Init; before that it stays hidden however often it
    // is toggled.
    visible_ = !visible_ && ready_;
}

bool Inspector::ProcessEvent(const SDL_Event& e) {
    if (!ready_ || !visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    return false;
}

bool Inspector::wantsMouse() const {
    // ready_ is tested first because GetIO needs an ImGui context.
    return ready_ && visible_ && ImGui::GetIO().WantCaptureMouse;
}
bool Inspector::wantsKeyboard() const {
    return ready_ && visible_ && ImGui::GetIO().WantCaptureKeyboard;
}

// Draws one row and, when it is open, its children by recursion. The object's address serves as
// the ImGui id, so siblings with equal names keep separate open states.
void Inspector::DrawObject(GameObject& go) {
    ImGui::PushID(&go);
    const auto& kids = go.transform().children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (kids.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_ == &go) flags |= ImGuiTreeNodeFlags_Selected;
    if (!go.activeInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.5f, 0.5f, 0.5f, 1.0f));
    bool open = ImGui::TreeNodeEx(go.name.c_str(), flags);
    if (!go.activeInHierarchy()) ImGui::PopStyleColor();
    // Refers to the last item drawn, so it must directly follow the tree node.
    if (ImGui::IsItemClicked()) selected_ = &go;
    if (open) {
        for (Transform* child : kids)
            DrawObject(*child->gameObject());
        // TreePop belongs only to a node that reported itself open; an extra one would unbalance
        // ImGui's stack.
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void Inspector::Draw(Engine& engine) {
    if (!ready_ || !visible_) return;
    // Both backends start their frame before ImGui does, since they supply its display size and
    // input.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowSize(ImVec2(360, 520), ImGuiCond_FirstUseEver);
    // The window's close button clears visible_, the same flag that Toggle flips.
    ImGui::Begin("Inspector", &visible_);
    ImGui::Text("Objects: %zu   frame %lld", engine.ObjectCount(),
                static_cast<long long>(engine.time().frameCount));
    ImGui::Separator();
    ImGui::BeginChild("tree", ImVec2(0, 300), true);
    // The selection may have been destroyed since the last frame.
    bool selectionAlive = false;
    for (GameObject* root : engine.SceneRoots())
        DrawObject(*root);
    for (GameObject* root : engine.PersistentRoots())
        DrawObject(*root);
    // Compares addresses only, so a destroyed selection is not read before it is cleared.
    engine.ForEachObject([&](GameObject* g) { selectionAlive |= g == selected_; }, true);
    if (!selectionAlive) selected_ = nullptr;
    ImGui::EndChild();
    if (selected_) {
        GameObject& go = *selected_;
        bool active = go.activeSelf();
        // The checkbox edits a copy and returns true only on the frame of a click, so SetActive is
        // not called on every frame.
        if (ImGui::Checkbox("active", &active)) go.SetActive(active);
        ImGui::SameLine();
        ImGui::Text("layer %d  tag %s", go.layer, go.tag.c_str());
        vec3 p = go.transform().localPosition;
        ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
        for (const auto& c : go.components()) {
            bool enabled = c->enabled();
            // Two components of one type have the same label; the address keeps their checkboxes
            // apart.
            ImGui::PushID(c.get());
            if (ImGui::Checkbox(c->TypeName().c_str(), &enabled)) c->SetEnabled(enabled);
            ImGui::PopID();
        }
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

#else

bool Inspector::Init(SDL_Window*, void*) {
    return false;
}
void Inspector::Shutdown() {}
void Inspector::Toggle() {
    Log::Info("The inspector is not built into this program");
}
bool Inspector::ProcessEvent(const SDL_Event&) {
    return false;
}
bool Inspector::wantsMouse() const {
    return false;
}
bool Inspector::wantsKeyboard() const {
    return false;
}
void Inspector::Draw(Engine&) {}

#endif

}  // namespace eng::sdl
