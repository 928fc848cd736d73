/*
 * Finds a shared library in the program's own folder, opens it and hands out the function table
 * its entry point returns. The first call does the work, and its outcome, table or error text,
 * serves every later call. A failed load is therefore not tried again until the program restarts.
 */
#include "app/WindowFront.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModuleName = "libpellion_window.so";

struct Loaded {
    const eng::sdl::FrontFunctions* functions = nullptr;
    std::string error;
};

Loaded Load() {
    Loaded out;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        out.error = "cannot find the program's folder: " + ec.message();
        return out;
    }
    // A program at /opt/game/pellion looks for /opt/game/libpellion_window.so, whatever the
    // working directory is.
    const fs::path module = self.parent_path() / kModuleName;
    // RTLD_NOW: a module that does not fit this program fails here, not in the middle of a frame.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        out.error =
            "no windowed front (" + std::string(why != nullptr ? why : module.string()) + ")";
        return out;
    }
    using Entry = const eng::sdl::FrontFunctions* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, PELLION_FRONT_ENTRY));
    const eng::sdl::FrontFunctions* functions = entry != nullptr ? entry() : nullptr;
    // The version is compared before any function in the table is used, since a table of another
    // version may be laid out differently.
    if (functions == nullptr || functions->version != eng::sdl::kFrontModuleVersion) {
        out.error = module.string() + " is not this build's windowed front";
        ::dlclose(handle);
        return out;
    }
    // Never closed: its objects live until the program exits.
    out.functions = functions;
    return out;
}

}  // namespace

const eng::sdl::FrontFunctions* WindowFront(std::string* error) {
    static const Loaded loaded = Load();
    // `error` may be null, and it stays untouched on success.
    if (loaded.functions == nullptr && error != nullptr) *error = loaded.error;
    return loaded.functions;
}

}  // namespace app
