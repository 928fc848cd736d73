/*
 * Runs a table of single options through the parser, with values on and just beyond the accepted
 * limits. Accepted values must leave the error empty; refused ones must produce a message naming
 * the option and its value.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One option with its value, and whether parsing should accept it.
struct Case {
    std::vector<std::string> args;
    bool ok;
};

TEST(OptionsTest, ClockFrameLengthAndSceneStayInsideWhatTheGameCanKeep) {
    for (const Case& c : std::vector<Case>{
             {{"--clock", "0"}, true},
             {{"--clock", "253370764800"}, true},  // the start of the year 9999
             {{"--clock", "253370764800.5"}, false},
             {{"--clock", "1e17"}, false},
             {{"--clock", "-1"}, false},
             {{"--clock", "NaN"}, false},
             {{"--clock", "Infinity"}, false},
             {{"--dt", "0.001"}, true},
             {{"--dt", "1"}, true},
             {{"--dt", "1e-30"}, false},
             {{"--dt", "0"}, false},
             {{"--dt", "NaN"}, false},
             {{"--dt", "1.5"}, false},
             {{"--sim-dt", "1"}, true},
             {{"--sim-dt", "0"}, false},
             {{"--sim-dt", "NaN"}, false},
             {{"--sim-dt", "2"}, false},
             {{"--scene", "1"}, true},
             {{"--scene", "2"}, false},
             {{"--scene", "-1"}, false},
         }) {
        // Fresh for each case, so an earlier error or setting cannot affect the next result.
        app::Options o;
        std::string error;
        EXPECT_EQ(app::ParseOptions(c.args, o, error), c.ok) << c.args[0] << " " << c.args[1];
        if (c.ok) {
            EXPECT_TRUE(error.empty());
        } else {
            // A find result of 0 means the message begins with the option's name followed by
            // "needs".
            EXPECT_EQ(error.rfind(c.args[0] + " needs ", 0), 0u) << error;
            // The refused value must appear in quotes exactly as it was typed, such as '1e17'.
            EXPECT_NE(error.find("'" + c.args[1] + "'"), std::string::npos) << error;
        }
    }
}

}  // namespace
