/*
 * Shows the engine's objects as a tree in a Dear ImGui window and lets a developer switch the
 * selected object and its components on and off. Init has to succeed before Toggle can show the
 * window, because every later step is gated by ready_. While the window is visible, events are fed
 * in through ProcessEvent and Draw builds and submits one complete ImGui frame. Without
 * PELLION_HAS_IMGUI the same methods are stubs, so callers compile unchanged.
 */
#include "platform/sdl/ObjectBrowser.h"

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

ObjectBrowser::~ObjectBrowser() {
    Shutdown();
}

bool ObjectBrowser::available() {
#if defined(PELLION_HAS_IMGUI)
    return true;
#else
    return false;
#endif
}

#if defined(PELLION_HAS_IMGUI)

bool ObjectBrowser::Init(SDL_Window* window, void* glContext) {
    if (ready_) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // A null name stops ImGui from saving the window layout to an ini file.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Warning("ObjectBrowser could not start");
        ImGui::DestroyContext();
        return false;
    }
    ready_ = true;
    return true;
}

// Undoes Init in reverse: both backends need the ImGui context, so it goes last. The ready_ test
// makes a second call harmless, as when the destructor runs after an explicit Shutdown.
void ObjectBrowser::Shutdown() {
    if (!ready_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready_ = false;
}

void ObjectBrowser::Toggle() {
    visible_ = !visible_ && ready_;
}

bool ObjectBrowser::ProcessEvent(const SDL_Event& e) {
    if (!ready_ || !visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    return false;
}

bool ObjectBrowser::wantsMouse() const {
    // The flags are tested first because GetIO needs a context, which exists only once Init has
    // succeeded.
    return ready_ && visible_ && ImGui::GetIO().WantCaptureMouse;
}
bool ObjectBrowser::wantsKeyboard() const {
    return ready_ && visible_ && ImGui::GetIO().WantCaptureKeyboard;
}

void ObjectBrowser::DrawObject(GameObject& go) {
    // The address serves as the id, so siblings that share a name still open and select
    // separately.
    ImGui::PushID(&go);
    const auto& kids = go.transform().children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (kids.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_ == &go) flags |= ImGuiTreeNodeFlags_Selected;
    if (!go.activeInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.5f, 0.5f, 0.5f, 1.0f));
    bool open = ImGui::TreeNodeEx(go.name.c_str(), flags);
    if (!go.activeInHierarchy()) ImGui::PopStyleColor();
    if (ImGui::IsItemClicked()) selected_ = &go;
    if (open) {
        for (Transform* child : kids)
            DrawObject(*child->gameObject());
        // TreePop is owed only for a node that reported itself open.
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void ObjectBrowser::Draw(Engine& engine) {
    if (!ready_ || !visible_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowSize(ImVec2(360, 520), ImGuiCond_FirstUseEver);
    // Passing visible_ adds a close button that clears it; this frame still runs to its end and
    // the next Draw returns at once.
    ImGui::Begin("ObjectBrowser", &visible_);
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
    // Only addresses are compared up to here, so a pointer to a destroyed object is dropped before
    // anything below dereferences it.
    engine.ForEachObject([&](GameObject* g) { selectionAlive |= g == selected_; }, true);
    if (!selectionAlive) selected_ = nullptr;
    ImGui::EndChild();
    if (selected_) {
        GameObject& go = *selected_;
        bool active = go.activeSelf();
        if (ImGui::Checkbox("active", &active)) go.SetActive(active);
        ImGui::SameLine();
        ImGui::Text("layer %d  tag %s", go.layer, go.tag.c_str());
        vec3 p = go.transform().localPosition;
        ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
        for (const auto& c : go.components()) {
            bool enabled = c->enabled();
            // Two components of one type have the same label, so the pointer keeps their
            // checkboxes apart.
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

bool ObjectBrowser::Init(SDL_Window*, void*) {
    return false;
}
void ObjectBrowser::Shutdown() {}
void ObjectBrowser::Toggle() {
    Log::Info("The inspector is not built into this program");
}
bool ObjectBrowser::ProcessEvent(const SDL_Event&) {
    return false;
}
bool ObjectBrowser::wantsMouse() const {
    return false;
}
bool ObjectBrowser::wantsKeyboard() const {
    return false;
}
void ObjectBrowser::Draw(Engine&) {}

#endif

}  // namespace eng::sdl
