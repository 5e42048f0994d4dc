#include "Ferun/Video/JPEG.h"

#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace ferun::video {

namespace {

// The library's standard error manager, whose exit jumps back to the writer instead of ending
// the process. Plain data only: the jump must not skip a destructor.
struct ErrorManager {
    jpeg_error_mgr standard;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

void onErrorExit(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void onOutputMessage(j_common_ptr) {}

// Compresses every row; false after a library error (a short write on a full disk).
bool compress(jpeg_compress_struct& info, ErrorManager& errors, std::FILE* file, const std::uint8_t* pixels,
              JDIMENSION width, JDIMENSION height, int components, std::size_t rowBytes, int quality)
{
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 4 ? JCS_EXT_RGBX : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library only reads the rows.
        JSAMPROW row = const_cast<JSAMPROW>(pixels + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

bool JPEG::write(const std::filesystem::path& path, const std::vector<std::uint8_t>& pixels,
                 const ferun::core::Vector& size, std::uint32_t bitsPerPixel, int quality)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        FERUN_LOG_WARNING("Could not open file \"" + path.string() + "\" for writing.");
        return false;
    }
    if (bitsPerPixel != 24 && bitsPerPixel != 32) {
        std::fclose(file);
        FERUN_LOG_WARNING("Invalid number of bits per pixel.");
        return false;
    }
    const auto width = static_cast<std::uint64_t>(std::max(size.x, 0.0f));
    const auto height = static_cast<std::uint64_t>(std::max(size.y, 0.0f));
    const std::uint64_t rowBytes = width * bitsPerPixel / 8;
    if (width == 0 || height == 0 || width > ferun::core::limits::maxWrittenImageSide ||
        height > ferun::core::limits::maxWrittenImageSide || pixels.size() < rowBytes * height) {
        std::fclose(file);
        FERUN_LOG_WARNING("Invalid image size " + std::to_string(width) + "x" + std::to_string(height) + " for " +
                          std::to_string(pixels.size()) + " bytes.");
        return false;
    }
    jpeg_compress_struct info{};
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = onErrorExit;
    errors.standard.output_message = onOutputMessage;
    bool good = compress(info, errors, file, pixels.data(), static_cast<JDIMENSION>(width),
                         static_cast<JDIMENSION>(height), bitsPerPixel == 32 ? 4 : 3, rowBytes,
                         std::clamp(quality, 1, 100));
    jpeg_destroy_compress(&info);
    // The library's last buffer reaches the disk only here: a full disk may show up now.
    if (std::fclose(file) != 0 && good) {
        std::snprintf(errors.message, sizeof(errors.message), "Could not write to the file.");
        good = false;
    }
    if (!good) {
        FERUN_LOG_WARNING("Could not write JPEG \"" + path.string() + "\": " + errors.message);
    }
    return good;
}

} // namespace ferun::video
