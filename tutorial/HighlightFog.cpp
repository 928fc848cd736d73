/*
 * Eases a hole's radius towards the one asked for, keeps its centre on a target and hands both to
 * the fog material. The Show methods and Hide only set the goal; Update moves currentRadius and
 * the centre, and LateUpdate passes them on with the pulse added. Whether anything is drawn
 * follows from currentRadius, so the fog goes on drawing after Hide until the hole has opened.
 */
#include "tutorial/HighlightFog.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"

void HighlightFog::Awake() {
    if (!material) material = eng::Material::Create(eng::Material::kFog, eng::vec4(1.0f));
    const eng::Engine& e = engine();
    if (e.screenHeight > 0)
        aspectRatio = static_cast<float>(e.screenWidth) / static_cast<float>(e.screenHeight);
    PassToMaterial(currentRadius);
    highlightDictionary_.clear();
    // Entries are copied, so later changes to highlights have no effect on lookups. When an id
    // occurs twice the last one wins.
    for (const Highlight& h : highlights)
        highlightDictionary_[h.highlightID] = h;
}

void HighlightFog::References(eng::ReferenceVisitor& refs) {
    refs(highlights, currentTarget);
}

void HighlightFog::OnCloned() {
    // A copy darkens through a material of its own.
    if (material) material = material->Copy();
    // The map holds target pointers that References does not visit, so copied entries would still
    // name the source's targets. Awake fills it again from highlights.
    highlightDictionary_.clear();
}

eng::vec2 HighlightFog::ToReveal(eng::vec2 pixel, eng::vec2 size) {
    // An empty picture would divide by zero; its centre is returned instead.
    if (size.x <= 0.0f || size.y <= 0.0f) return eng::vec2(0.5f);
    // In a 2000 by 1000 picture aspect is 2 and a is -0.5, so pixel (500, 250) gives x = -0.5 + 2
    // * 0.25 = 0 and y = 0.25. Only x is clamped to the picture.
    const float aspect = size.x / size.y;
    const float a = (1.0f - aspect) * 0.5f;
    const float across = std::clamp(pixel.x / size.x, 0.0f, 1.0f);
    return eng::vec2(a + (1.0f - 2.0f * a) * across, pixel.y / size.y);
}

eng::vec2 HighlightFog::RevealOf(const eng::Transform& target, HighlightType type) const {
    eng::Camera* cam = camera() ? camera() : engine().mainCamera();
    eng::vec2 origin(0.0f);
    eng::vec2 size(static_cast<float>(engine().screenWidth),
                   static_cast<float>(engine().screenHeight));
    if (cam) {
        const eng::PixelRect r = cam->pixelRect();
        origin = eng::vec2(static_cast<float>(r.x), static_cast<float>(r.y));
        size = eng::vec2(static_cast<float>(r.width), static_cast<float>(r.height));
    }
    eng::vec2 pixel(0.0f);
    if (type == HighlightType::World) {
        // Without a camera a world position cannot be projected, so the centre stays where it was.
        if (!cam) return eng::vec2(highlightPoint);
        pixel = eng::vec2(cam->WorldToScreenPoint(target.position()));
    } else if (auto* rt = target.gameObject()->GetComponent<eng::RectTransform>()) {
        pixel = eng::ScreenCenter(*rt);
    } else {
        pixel = eng::vec2(target.position());
    }
    // Screen pixels count from the window's corner, so the camera's own corner is taken off first.
    return ToReveal(pixel - origin, size);
}

void HighlightFog::ShowHighlight(const std::string& id) {
    auto it = highlightDictionary_.find(id);
    if (it == highlightDictionary_.end()) return;
    const Highlight& h = it->second;
    radius = h.targetRadius;
    currentTarget = h.highlightTarget;
    mode = h.highlightType;
    // The centre is set at once because Update leaves it alone while the hole is fully open;
    // otherwise closing would begin around the old place.
    if (currentTarget) {
        eng::vec2 p = RevealOf(*currentTarget, mode);
        highlightPoint = eng::vec3(p, 0.0f);
    }
}

void HighlightFog::ShowCustomHighlight(eng::Transform* target, float rad, HighlightType type) {
    radius = rad;
    currentTarget = target;
    mode = type;
}

void HighlightFog::Hide() {
    // The target is kept, so the hole still follows it while opening.
    radius = OpenRadius();
}

float HighlightFog::OpenRadius() const {
    // Past the farthest corner of the window (x runs a unit per screen height from the middle),
    // soft edge included: a wide window's corners lie beyond kOpen.
    const float corner =
        0.5f * std::sqrt(aspectRatio * aspectRatio + 1.0f) + softness + 2.0f * kOpenSlack;
    // With aspect 3 and softness 0.1 the corner gives 0.5 * 3.162 + 0.1 + 0.01, about 1.69, which
    // exceeds kOpen.
    return std::max(kOpen, corner);
}

bool HighlightFog::Showing() const {
    // The ease only ever nears its target: within a two-hundredth of it the hole is open.
    return currentRadius < OpenRadius() - kOpenSlack;
}

bool HighlightFog::Highlighting() const {
    return Showing() && radius < OpenRadius();
}

bool HighlightFog::ShouldDraw() const {
    return ImageEffect::ShouldDraw() && Showing();
}

void HighlightFog::Update() {
    if (currentTarget && currentRadius < OpenRadius()) {
        eng::vec2 p = RevealOf(*currentTarget, mode);
        highlightPoint = eng::vec3(p, 0.0f);
    }
    // The clamp keeps a long frame from overshooting. With f = 0.3, a radius of 1.5 heading for
    // 0.1 becomes 1.08.
    const float f = std::clamp(eng::Time::deltaTime() * focusSpeed, 0.0f, 1.0f);
    currentRadius += (radius - currentRadius) * f;
}

void HighlightFog::LateUpdate() {
    const eng::Engine& e = engine();
    if (e.screenHeight > 0)
        aspectRatio = static_cast<float>(e.screenWidth) / static_cast<float>(e.screenHeight);
    // The hole breathes by half a hundredth of the screen height.
    const float pulse = 0.005f * std::sin(5.0f * static_cast<float>(eng::Time::time()));
    // The pulse is added only to the value passed on; stored in currentRadius it would disturb the
    // easing and Showing.
    PassToMaterial(currentRadius + pulse);
}

void HighlightFog::PassToMaterial(float shownRadius) {
    if (!material) return;
    material->SetVector("_Highlight",
                        eng::vec4(highlightPoint.x, highlightPoint.y, shownRadius, softness));
}
