// Commands that a scene object adds to the headless protocol, beside the program's own.
#include <gtest/gtest.h>

#include "platform/Commands.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "tests/e2e/ProtocolFixture.h"

namespace {

// Offers two commands from a component: `echo` is a new name, `ad` is one the program already
// knows. The two numbers in each entry are the fewest and the most words allowed after the name.
class TestCommands : public eng::Component, public eng::ICommandProvider {
    ENG_COMPONENT(TestCommands)
public:
    void ProvideCommands(eng::CommandTable& table) override {
        table.Add(
            {"echo", 1, 2, "echo WORD [WORD]", [](eng::CommandCall& c) {
                 // The frames run before the answer is built, so the frame number in it already
                 // counts these three.
                 c.frames(3);
                 c.answer({{"ok", true}, {"words", c.args}, {"frame", c.engine.time().frameCount}});
             }});
        // Takes over the program's placeholder.
        table.Add({"ad", 2, 2, "ad load ok|fail",
                   [](eng::CommandCall& c) { c.fail("adverts say " + c.args[1]); }});
    }
};

class ProtocolCommandsTest : public ProtocolFixture {
protected:
    // Made and destroyed through the engine; a test may destroy it early to take its commands
    // away.
    eng::GameObject* provider = nullptr;
    void SetUp() override {
        StartGame(1'750'000'000.0, 3);
        provider = session->engine().CreateObject("Commands");
        provider->AddComponent<TestCommands>();
    }
};

}  // namespace

// Neither `state` nor the answering itself runs a frame: three from `echo` and one from `step 1`
// make exactly four.
TEST_F(ProtocolCommandsTest, AProvidedCommandRunsFramesAndAnswers) {
    long long before = Run("state")["frame"];
    nlohmann::json a = Run("echo one two");
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["words"], nlohmann::json({"one", "two"}));
    EXPECT_EQ(a["frame"], before + 3);
    // The program's own commands still answer beside it.
    EXPECT_EQ(Run("step 1")["frame"], before + 4);
}

// No words is below the least of one, and three are above the most of two. Both lines get the
// usage text as their error, and it also goes to `err` behind the program's name.
TEST_F(ProtocolCommandsTest, AProvidedCommandsWordsAreCountedLikeTheProgramsOwn) {
    for (const char* line : {"echo", "echo a b c"}) {
        SCOPED_TRACE(line);
        nlohmann::json a = Run(line);
        EXPECT_EQ(a["ok"], false);
        EXPECT_EQ(a["error"], "usage: echo WORD [WORD]");
    }
    EXPECT_NE(err.str().find("pellion: usage: echo WORD [WORD]"), std::string::npos);
}

// Peels off the answerers of `ad` one by one, telling them apart by their answers. `echo` has
// nothing beneath it, so it becomes unknown once its object is gone.
TEST_F(ProtocolCommandsTest, AProvidedCommandTakesOverAPlaceholderWhileItsObjectLives) {
    EXPECT_EQ(Run("ad load fail")["error"], "adverts say fail");
    session->engine().DestroyImmediate(provider);
    // The scene's own advert manager answers next; with it gone, the program's placeholder.
    EXPECT_EQ(Run("ad load fail")["ok"], true);
    session->engine().DestroyImmediate(session->engine().Find("Managers/Adverts"));
    EXPECT_EQ(Run("ad load fail")["error"], "there are no adverts in this scene");
    EXPECT_EQ(Run("echo one")["error"], "unknown command 'echo'");
}
