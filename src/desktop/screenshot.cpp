// glReadPixels into a buffer and stb_image_write to disk.
#include "desktop/screenshot.h"

#include <vector>

#include <stb_image_write.h>

#include "desktop/gl_api.h"

namespace fw::desktop {

// Reads the RGBA pixels of the current GL framebuffer, turns the rows over and writes them as a
// PNG, reporting failure through the return value and `error`. It needs a current GL context and
// must run while the wanted frame is still in the buffer.
bool SaveScreenshot(const std::filesystem::path& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "empty frame";
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * height);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; a PNG's top-down. The alpha channel is forced opaque.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        // With a height of 3, output row 0 comes from source row 2 and output row 2 from source
        // row 0.
        const unsigned char* src = pixels.data() + (height - 1 - y) * row;
        unsigned char* dst = flipped.data() + y * row;
        for (size_t x = 0; x < row; x += 4) {
            dst[x] = src[x];
            dst[x + 1] = src[x + 1];
            dst[x + 2] = src[x + 2];
            dst[x + 3] = 255;
        }
    }
    std::error_code ec;
    // The error code keeps this call from throwing; a folder that could not be made then shows up
    // as a failed write below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.string().c_str(), width, height, 4, flipped.data(),
                        static_cast<int>(row))) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace fw::desktop
