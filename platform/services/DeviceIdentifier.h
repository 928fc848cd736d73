#pragma once
// The device's identifier for the feedback form: 32 random hex digits made on first use and
// kept in the data folder. Not derived from the hardware, so it names nothing but this install.
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

class DeviceIdentifier {
public:
    // The file is only read when the identifier is first asked for: most runs never send the
    // form, and a new install would otherwise flush a file to the disk before its first frame.
    explicit DeviceIdentifier(std::filesystem::path file) : file_(std::move(file)) {}
    // Reads the file, or makes a new identifier and writes it there when the file is missing or
    // does not hold one (a failed write is logged and the new identifier serves this run).
    const std::string& id() const;
    static bool IsIdentifier(const std::string& text);
    static std::string Make();

private:
    std::filesystem::path file_;
    mutable std::optional<std::string> id_;
};

}  // namespace eng
