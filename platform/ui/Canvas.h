#pragma once
// The root of an interface tree, and its placement in the world.
//   Overlay:      world space is screen pixels (origin bottom left); the canvas covers the
//                 screen area (ScreenArea: the window, or the game's shape centred in it) at
//                 scaleFactor pixels per canvas unit, drawn on top of everything.
//   CameraPlaced: a plane facing `worldCamera` at planeDistance, covering its view; the canvas
//                 follows the camera at every layout pass, its scale = world size of one unit.
//   World:        placed by its own transform, sized by its own sizeDelta.
// While enabled a root canvas lays out its tree before every render (engine.beforeRender)
// and answers pointer raycasts. A Canvas under another canvas is part of that one's tree.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Event.h"
#include "platform/Input.h"
#include "platform/MathUtil.h"
#include "platform/Ref.h"
#include "platform/ScreenArea.h"
#include "platform/ui/UiLayout.h"

namespace eng {

class Camera;
class Graphic;
class RectMask2D;
class RectTransform;
class Transform;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    // Inside a RectMask2D: the intersection of every mask above, in world space
    // (bottom-left, top-left, top-right, bottom-right) and as a screen box (x, y, w, h in
    // pixels, origin bottom left) for a scissor test.
    bool clipped = false;
    vec3 clipCorners[4]{};
    vec4 clipScreen{0.0f};
};

class Canvas final : public Component, public IUiRaycaster {
    ENG_COMPONENT(Canvas)
public:
    enum class RenderMode { Overlay, CameraPlaced, World };

    RenderMode renderMode = RenderMode::Overlay;
    Ref<Camera> worldCamera;  // CameraPlaced: the camera it faces; World: the event camera
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    // Scale with the screen: scaleFactor = screen area / referenceResolution, blended in log space
    // between width (0) and height (1). Off: constantScaleFactor.
    bool scaleWithScreenSize = true;
    vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;

    Canvas() = default;
    void References(ReferenceVisitor& refs) override;
    void OnCloned() override;

    // Screen pixels per canvas unit (Overlay, CameraPlaced); 1 for World.
    float scaleFactor() const;
    RectTransform* rectTransform() const;
    // The camera rays are cast from (CameraPlaced: worldCamera or main; World: worldCamera or
    // main; Overlay: none).
    Camera* eventCamera() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // Places the canvas (Overlay and CameraPlaced) and lays out its whole tree now.
    void ForceUpdate();
    static void ForceUpdateCanvases(Engine& engine);

    // Every Graphic of the tree in draw order (later on top), with clipping; rebuilt per call
    // into a kept list.
    const std::vector<UiDrawItem>& CollectDrawList();
    // Order among canvases: higher draws on top (overlay, then camera-placed, then world;
    // then sortingOrder).
    std::int64_t CanvasOrder() const;

    Ray ScreenPointToRay(vec2 screen) const;
    vec2 WorldToScreen(vec3 world) const;
    // Screen point to a rect's local space (relative to its pivot), through its plane.
    bool ScreenPointToLocal(const RectTransform& rt, vec2 screen, vec2& local) const;
    // Whether a screen point lies on `rt` (and inside any RectMask2D above it).
    bool ScreenPointHits(const RectTransform& rt, vec2 screen) const;

    void RaycastUi(vec2 screen, std::vector<RaycastHit>& hits) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every enabled canvas of an engine (nested ones too), in no particular order.
    static const std::vector<Canvas*>& ActiveCanvases(Engine& engine);
    // The enabled root canvases in draw order: bottom first, the topmost last.
    static void SortedRootCanvases(Engine& engine, std::vector<Canvas*>& out);

private:
    // scaleFactor for a canvas covering `area` (screen pixels).
    float ScaleIn(const PixelRect& area) const;
    void Place();
    void Register();
    void Unregister();
    // Depth first over the tree in draw order; f(graphic) for every active graphic, with
    // maskStack_ holding the masks above it.
    template <class F>
    void Visit(Transform& t, int& index, F& f);
    // Visit from the root, then the subtrees a DrawOnTop lifts, in their order.
    template <class F>
    void VisitTree(F& f);
    bool HasRay() const;

    Connection beforeRender_;
    Engine* registeredWith_ = nullptr;
    std::vector<UiDrawItem> drawList_;
    std::vector<const RectMask2D*> maskStack_;
    struct Lifted {
        Transform* root;
        std::uint64_t order;
        std::vector<const RectMask2D*> masks;  // the masks above it
    };
    std::vector<Lifted> lifted_;
    UiLayoutPlan layoutPlan_;
    // The last screen scale worked out and what it was worked out from.
    struct ScaleKey {
        float width = -1.0f, height = -1.0f, referenceX = 0.0f, referenceY = 0.0f, match = 0.0f;
        bool operator==(const ScaleKey&) const = default;
    };
    mutable ScaleKey scaleKey_;
    mutable float scaleKept_ = 1.0f;
};

}  // namespace eng
