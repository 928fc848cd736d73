#pragma once
// Finding interface controls for the headless protocol and for tests.
#include <string>
#include <string_view>
#include <vector>

#include "platform/MathUtil.h"

namespace eng {

class Engine;
class GameObject;
class RectTransform;

struct ControlInfo {
    std::string id;    // ControlId: the object's path, repeated names indexed
    std::string kind;  // "button", "toggle", "text", "input", "image"
    std::string text;  // a button's label, a text's value (no markup), an input's text
    bool interactable = false;
    bool isOn = false;
    // Screen rectangle in pixels, origin top left.
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    GameObject* object = nullptr;
};

// The id of a control: its object path, names from the root down joined by '/'. Where
// siblings share a name, the first keeps the bare name and the later ones carry their place
// among those siblings: "Rewards/RewardButton", "Rewards/RewardButton[1]", ... (roots count
// the same way). Hidden siblings count too, so an id stays put while others show and hide.
std::string ControlId(const GameObject& go);
// Every visible control (active, alpha above 0, not wholly clipped away by a RectMask2D or off
// the screen) of every enabled canvas, canvases from top to bottom, each in draw order. The
// rectangle is the visible part. Lays the canvases out first.
void ListControls(Engine& engine, std::vector<ControlInfo>& out);
// A control by id (ControlId; "Name[0]" is the bare "Name"), or by its visible label in double
// quotes ("Buy"); an unquoted text that is no id is tried as a label too. Controls beat plain
// texts.
GameObject* FindControl(Engine& engine, std::string_view idOrQuotedLabel);
// The centre of a rect on screen (pixels, origin bottom left), for pointer events; of its
// visible part when a RectMask2D clips it.
vec2 ScreenCenter(const RectTransform& rt);
// Screen box (pixels, origin bottom left) of a rect's corners.
void ScreenBox(const RectTransform& rt, vec2& min, vec2& max);
// The part of the screen box left by the RectMask2D rects above it and the screen edges;
// false when nothing is left.
bool VisibleScreenBox(const RectTransform& rt, vec2& min, vec2& max);

}  // namespace eng
