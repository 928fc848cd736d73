// The page's program: the save folder comes back from IndexedDB, then the game starts in the
// page's canvas (platform/web). The content is preloaded under /content.
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/Options.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/web/OpenAlAudioDevice.h"
#include "platform/web/WebFront.h"
#include "scenes/ContentCheck.h"
#include "scenes/EngineData.h"

namespace {

constexpr const char* kContentDir = "/content";
constexpr const char* kSaveRoot = "/save";

app::Options& PageOptions() {
    static app::Options options;
    return options;
}

void ShowProblem(const std::string& text) {
    eng::Log::Error(text);
    // clang-format off
    // (JavaScript inside: the formatter would break its operators)
    EM_ASM({ if (Module.pellionProblem) Module.pellionProblem(UTF8ToString($0)); }, text.c_str());
    // clang-format on
}

}  // namespace

// Called by the page once the save folder has been read back from IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE void pellion_web_start() {
    static std::unique_ptr<app::GameSession> session;
    if (session) return;
    eng::web::Mark("mounted");
    app::Options& options = PageOptions();
    session = std::make_unique<app::GameSession>(options, false);
    std::string soundError;
    if (auto device = eng::web::OpenAlAudioDevice::Open(&soundError))
        session->UseAudioDevice(device);
    else
        eng::Log::Warning(soundError);
    session->Start();
    eng::web::Mark("session");
    eng::web::PageOptions page;
    page.contentDir = kContentDir;
    std::string error;
    if (!eng::web::Start(session->engine(), page, &error)) ShowProblem(error);
}

int main() {
    eng::web::Mark("main");
    eng::Log::SetEcho(true);
    app::Options& options = PageOptions();
    options.dataDir = kSaveRoot;
    options.contentDir = kContentDir;
    eng::Content::SetDirectory(options.contentDir);
    if (std::string fault = scenes::CheckEngineData(); !fault.empty()) {
        ShowProblem(fault);
        return 1;
    }
    if (std::string fault = scenes::CheckContent(scenes::KnownEngineNames()); !fault.empty()) {
        ShowProblem(fault);
        return 1;
    }
    eng::web::Mark("checked");
    // IndexedDB keeps the folder between visits (platform/web/save-folder.js).
    // clang-format off
    // (JavaScript inside: the formatter would break its operators)
    EM_ASM({
        Module.pellionSaveFolder.mount(UTF8ToString($0), function() {
            Module.ccall("pellion_web_start", null, [], []);
        });
    }, kSaveRoot);
    // clang-format on
    return 0;
}
