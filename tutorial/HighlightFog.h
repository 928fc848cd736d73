#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/MathUtil.h"
#include "platform/render/ImageEffect.h"
#include "tutorial/Highlight.h"

namespace eng {
class Camera;
class Transform;
}  // namespace eng

// The highlight fog (formerly UIFogTest): darkens the whole screen except a soft, slightly pulsing
// round hole around what the player should touch. The hole eases to its radius; Hide opens it past
// the screen. Sits on the camera whose picture it darkens; coversOverlaysBelow says which of the
// interface it darkens too.
//
// Reveal coordinates: y = screen y / height; x runs from a to 1 - a across the width, with
// a = (1 - width / height) / 2, so one unit is the picture's height both ways and (0.5, 0.5) is
// its centre.
class HighlightFog : public eng::ImageEffect {
    ENG_COMPONENT(HighlightFog)
public:
    // At or past this the hole covers the screen and nothing is drawn.
    static constexpr float kOpen = 1.5f;
    static constexpr float kOpenSlack = 0.005f;

    // From content/tutorial.json (fog).
    float radius = 0.0f;
    float focusSpeed = 0.0f;
    // Width of the soft edge, in reveal units.
    float softness = 0.0f;
    std::vector<Highlight> highlights;

    eng::Transform* currentTarget = nullptr;
    HighlightType mode = HighlightType::World;
    float currentRadius = 2.0f;
    eng::vec3 highlightPoint{0.0f};
    float aspectRatio = 1.0f;

    // A registered highlight by id; an unknown id changes nothing.
    void ShowHighlight(const std::string& id);
    // The centre follows the target from the next frame.
    void ShowCustomHighlight(eng::Transform* target, float rad, HighlightType type);
    void Hide();
    bool HasHighlight(const std::string& id) const { return highlightDictionary_.count(id) > 0; }
    // The hole is narrower than the screen (also while it opens after Hide).
    bool Showing() const;
    // A highlight is asked for and its hole is on screen.
    bool Highlighting() const;
    // The radius at which the hole covers the whole window (kOpen or, on a wide window, more).
    float OpenRadius() const;

    // Pixels inside a picture of `size` (origin bottom left) to reveal coordinates.
    static eng::vec2 ToReveal(eng::vec2 pixel, eng::vec2 size);

    bool ShouldDraw() const override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void References(eng::ReferenceVisitor& refs) override;
    void OnCloned() override;

private:
    eng::vec2 RevealOf(const eng::Transform& target, HighlightType type) const;
    void PassToMaterial(float shownRadius);
    std::unordered_map<std::string, Highlight> highlightDictionary_;
};
