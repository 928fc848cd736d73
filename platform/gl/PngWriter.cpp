/*
 * Copies a GL picture into a byte buffer with ReadPixels, then lets Write check, flip and encode
 * that buffer, given the same width and height, without changing it.
 */
#include "platform/gl/PngWriter.h"

#include "platform/gl/GlApi.h"
#include <stb_image_write.h>

#include <cstring>
#include <filesystem>

namespace eng::gl {

void PngWriter::ReadPixels(int width, int height, std::vector<std::uint8_t>& out) {
    out.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
}

bool PngWriter::Write(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& in, std::string* error) {
    if (width <= 0 || height <= 0 || in.size() < static_cast<std::size_t>(width) * height * 4) {
        if (error) *error = "No picture to write";
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(row * height);
    for (int y = 0; y < height; ++y) {
        // GL's first row is the bottom one: with height 3, output row 0 comes from input row 2 and
        // row 2 from row 0.
        const std::uint8_t* src = &in[row * (height - 1 - y)];
        std::uint8_t* dst = &flipped[row * y];
        std::memcpy(dst, src, row);
        // Blended pixels keep alpha below 255; the picture is opaque.
        for (std::size_t x = 3; x < row; x += 4)
            dst[x] = 255;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // Passing ec keeps this from throwing; if the folder could not be made, the write below fails
    // and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        if (error) *error = "Could not write " + path;
        return false;
    }
    return true;
}

}  // namespace eng::gl
