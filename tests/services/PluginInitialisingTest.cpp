/*
 * Runs the component that brings up the outside services, against a real engine and real service
 * objects, and checks what it logs and how often it connects. Started does the whole start-up in
 * its constructor, so a test begins with the dependency check already finished. The folder handed
 * to it decides whether that check can succeed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/services/AppServices.h"
#include "platform/services/AttributionService.h"
#include "services/PluginInitialising.h"
#include "tests/TempDir.h"

namespace {

// Keeps its own pointers to both services so that the tests can question them after start-up.
struct Started {
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
    std::shared_ptr<eng::AttributionService> attribution =
        std::make_shared<eng::AttributionService>();
    std::shared_ptr<eng::AppServices> app;

    explicit Started(const std::filesystem::path& folder)
        : app(std::make_shared<eng::AppServices>(folder)) {
        engine->SetService<eng::AttributionService>(attribution);
        engine->SetService<eng::AppServices>(app);
        eng::GameObject* go = engine->CreateObject("Outside Services");
        go->AddComponent<PluginInitialising>()->attributionKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
        // One frame lets the new component start; the wait then blocks until the dependency check
        // is done, so the tests read a settled result.
        engine->Step(1.0f / 60.0f);
        app->WaitForChecks();
    }
    int Connects() { return attribution->GetClient("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345").connects(); }
};

// Matches the level and the whole text, so a line with anything added does not count.
bool Logged(eng::LogLevel level, const std::string& text) {
    for (const eng::LogLine& l : eng::Log::Snapshot())
        if (l.level == level && l.text == text) return true;
    return false;
}

}  // namespace

TEST(PluginInitialisingTest, AFailedCheckLeavesTheServicesDownAndNamesTheStatus) {
    eng::Log::Clear();
    TempDir dir;
    // A plain file stands where a parent folder is needed, so the services folder beneath it
    // cannot be created. Attribution does not depend on that check and still connects once.
    std::ofstream(dir.path() / "file") << "in the way";
    Started s(dir.path() / "file" / "services");
    EXPECT_FALSE(s.app->initialised());
    EXPECT_TRUE(Logged(eng::LogLevel::Error,
                       "Could not resolve all app-services dependencies: UnavailableMissing (1)"));
    EXPECT_EQ(s.Connects(), 1);
}

TEST(PluginInitialisingTest, ResumesReconnectAndPausesDoNot) {
    eng::Log::Clear();
    TempDir dir;
    Started s(dir.path() / "services");
    EXPECT_TRUE(s.app->initialised());
    EXPECT_TRUE(Logged(eng::LogLevel::Info, "Yeah Dont destroy is here buddy."));
    EXPECT_TRUE(Logged(eng::LogLevel::Info, "Attribution service connected."));
    EXPECT_EQ(s.Connects(), 1);
    // The count goes 1 at start, 1 after the pause, 2 after the resume: only coming back connects
    // again.
    s.engine->SetApplicationPaused(true);
    EXPECT_EQ(s.Connects(), 1);
    s.engine->SetApplicationPaused(false);
    EXPECT_EQ(s.Connects(), 2);
    // The key itself is never written to the log.
    for (const eng::LogLine& l : eng::Log::Snapshot())
        EXPECT_EQ(l.text.find("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"), std::string::npos) << l.text;
}
