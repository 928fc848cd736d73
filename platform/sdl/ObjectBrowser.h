#pragma once
// Developer inspector (F1): the object tree with active flags and components, in a Dear ImGui
// window over the game. Never part of the game's own interface. Built when Dear ImGui is
// linked (PELLION_HAS_IMGUI); otherwise F1 only says so in the log.
#include <string>

union SDL_Event;
struct SDL_Window;

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace eng::sdl {

class ObjectBrowser {
public:
    ObjectBrowser() = default;
    ~ObjectBrowser();
    ObjectBrowser(const ObjectBrowser&) = delete;
    ObjectBrowser& operator=(const ObjectBrowser&) = delete;

    bool Init(SDL_Window* window, void* glContext);
    void Shutdown();
    void Toggle();
    bool visible() const { return visible_; }
    // True when the event was for the inspector (the game should not see it).
    bool ProcessEvent(const SDL_Event& e);
    bool wantsMouse() const;
    bool wantsKeyboard() const;
    void Draw(Engine& engine);
    static bool available();

private:
    void DrawObject(GameObject& go);
    bool ready_ = false;
    bool visible_ = false;
    GameObject* selected_ = nullptr;
};

}  // namespace eng::sdl
