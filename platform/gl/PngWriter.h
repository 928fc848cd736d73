#pragma once
// Reads the bound framebuffer back and writes it as an opaque PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace eng::gl {

class PngWriter {
public:
    // Rows bottom-up as glReadPixels gives them; written top-down with alpha forced to 255.
    static bool Write(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgbaBottomUp, std::string* error);
    // Reads the currently bound read framebuffer.
    static void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgbaBottomUp);
};

}  // namespace eng::gl
