#pragma once
// The device's identifier for the feedback form: 32 random hex digits made on first use and
// kept in the data folder. Not derived from the hardware, so it names nothing but this install.
#include <filesystem>
#include <string>

namespace eng {

class DeviceIdentifier {
public:
    // Reads `file`, or makes a new identifier and writes it there when the file is missing or
    // does not hold one (a failed write is logged and the new identifier serves this run).
    explicit DeviceIdentifier(std::filesystem::path file);
    const std::string& id() const { return id_; }
    static bool IsIdentifier(const std::string& text);
    static std::string Make();

private:
    std::string id_;
};

}  // namespace eng
