/*
 * Supplies a persistent random identifier: the first request reads it from the file or makes and
 * stores one, and later requests return the copy in memory.
 */
#include "platform/services/DeviceIdentifier.h"

#include <algorithm>
#include <random>

#include "platform/Log.h"
#include "platform/save/DurableFile.h"

namespace eng {

bool DeviceIdentifier::IsIdentifier(const std::string& text) {
    // Upper-case digits are refused, since Make writes only lower-case ones.
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string DeviceIdentifier::Make() {
    static const char kHex[] = "0123456789abcdef";
    std::random_device source;
    std::string id;
    while (id.size() < 32) {
        unsigned value = source();
        // Each draw gives up to eight digits, lowest four bits first: 0x1234abcd adds "dcba4321".
        // Four such draws fill the identifier.
        for (int i = 0; i < 8 && id.size() < 32; ++i, value >>= 4)
            id += kHex[value & 0x0F];
    }
    return id;
}

const std::string& DeviceIdentifier::id() const {
    if (id_) return *id_;
    std::string text, problem;
    if (ReadWholeFile(file_, text, problem) == FileReadStatus::Ok) {
        // The file is written with a closing newline, which would make the text 33 characters long
        // and fail the length test.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (IsIdentifier(text)) return id_.emplace(std::move(text));
        Log::Warning("The device identifier file held no identifier; a new one is made.");
    }
    const std::string& made = id_.emplace(Make());
    std::error_code ec;
    // The error is not looked at here: without the folder the write below fails and logs the
    // problem.
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (!ReplaceFileDurably(file_, made + "\n", problem))
        Log::Warning("The device identifier could not be kept: " + problem);
    return made;
}

}  // namespace eng
