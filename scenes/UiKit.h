#pragma once
// Small helpers for building interface objects in scene builders.
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/MathUtil.h"
#include "platform/ui/TextAnchor.h"

class ModalPanel;
namespace eng {
class GameObject;
class RectTransform;
class Image;
class Text;
class Button;
}  // namespace eng

namespace ui {

// Palette shared by the screens.
struct Palette {
    static constexpr eng::vec4 panel{0.07f, 0.09f, 0.17f, 1.0f};
    static constexpr eng::vec4 panelLight{0.14f, 0.17f, 0.30f, 1.0f};
    static constexpr eng::vec4 accent{0.36f, 0.62f, 1.0f, 1.0f};
    static constexpr eng::vec4 accentWarm{1.0f, 0.70f, 0.25f, 1.0f};
    static constexpr eng::vec4 good{0.35f, 0.85f, 0.50f, 1.0f};
    static constexpr eng::vec4 text{0.95f, 0.96f, 1.0f, 1.0f};
    static constexpr eng::vec4 textDim{0.70f, 0.74f, 0.86f, 1.0f};
};

// An object with a RectTransform under `parent`, anchored at anchorMin..anchorMax with the given
// offsets from those anchors (canvas units).
eng::RectTransform* MakeRect(eng::Transform& parent, const std::string& name, eng::vec2 anchorMin,
                             eng::vec2 anchorMax, eng::vec2 offsetMin = eng::vec2(0),
                             eng::vec2 offsetMax = eng::vec2(0));
// A fixed-size rect at an anchor point.
eng::RectTransform* MakeFixed(eng::Transform& parent, const std::string& name, eng::vec2 anchor,
                              eng::vec2 position, eng::vec2 size,
                              eng::vec2 pivot = eng::vec2(0.5f));
eng::Image* AddImage(eng::RectTransform* rt, eng::vec4 color, const std::string& sprite = "rounded",
                     bool raycastTarget = true);
eng::Text* AddText(eng::RectTransform* rt, const std::string& text, float fontSize,
                   eng::vec4 color = Palette::text,
                   eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter, bool bold = false);
// A rounded button with a centred label; returns the button (its label is the first Text).
eng::Button* MakeButton(eng::Transform& parent, const std::string& name, const std::string& label,
                        eng::vec2 anchor, eng::vec2 position, eng::vec2 size, eng::vec4 color,
                        std::function<void()> onClick, float fontSize = 40.0f);

// Makes `panel` hold the screen while it is open (core/ModalPanel): drawn over the rest of its
// canvas, its backdrop blocking what is behind; back presses `close` (none: back does nothing
// while the panel is on top).
ModalPanel* HoldScreen(eng::GameObject* panel, eng::Button* close);
ModalPanel* HoldScreen(eng::GameObject* panel, std::function<void()> onBack);

}  // namespace ui
