/*
 * Checks how the collapse section of the sun's content is read. ReadWith changes one value in a
 * copy of the shipped data and returns the reader's complaint, which the table compares word for
 * word with the expected fault. A last step reads the untouched file.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/Content.h"
#include "scenes/Settings.h"

namespace {

// The fault the sun's reader finds when one collapse value of the shipped file is changed
// (null: removed), or "" when it reads.
std::string ReadWith(const char* pointer, const nlohmann::json& value) {
    // Overrides are shared by the whole process, so they are cleared first; the copy then starts
    // from the shipped values.
    eng::Content::ClearOverrides();
    nlohmann::json data = eng::Content::Get("sun");
    // The pointer uses slashes, the fault text dots: /collapse/core/glow is reported as
    // collapse.core.glow. A null counts as a missing key.
    data[nlohmann::json::json_pointer(pointer)] = value;
    try {
        scenes::ReadSunSettings(eng::ContentNode("content/sun.json", data));
    } catch (const eng::ContentError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(CollapseSettingsTest, EveryCollapseValueIsReadAndAFaultNamesItsKey) {
    const struct {
        const char* pointer;
        nlohmann::json value;
        const char* fault;
    } cases[] = {
        {"/collapse", nullptr, "content/sun.json: collapse: missing"},
        {"/collapse/core/glow", nullptr, "content/sun.json: collapse.core.glow: missing"},
        {"/collapse/wave/color", "dark",
         "content/sun.json: collapse.wave.color: not a colour [r, g, b(, a)]"},
        {"/collapse/burst/count", 4.5,
         "content/sun.json: collapse.burst.count: not a whole number"},
        {"/collapse/cameraMoveCurve", nlohmann::json::array(),
         "content/sun.json: collapse.cameraMoveCurve: not a curve [[time, value, inTangent, "
         "outTangent], ...]"},
        {"/collapse/vortex/speed", 6.0,
         "content/sun.json: collapse.vortex.speed: must be below 0: the swirl falls in towards "
         "the sun"},
        {"/collapse/vortex/speed", -2.5, ""},
    };
    // The empty fault of the last row means the value was accepted, which shows that the speed
    // rule refuses 6.0 for its sign and not every edit.
    for (const auto& c : cases)
        EXPECT_EQ(ReadWith(c.pointer, c.value), c.fault) << c.pointer;
    eng::Content::ClearOverrides();
    const scenes::CollapseLook shipped =
        scenes::ReadSunSettings(eng::ContentNode::File("sun")).collapse;
    EXPECT_FLOAT_EQ(shipped.cameraMoveCurve.Evaluate(1.0f), 1.0f);  // the flight ends at the sun
}
