#include "Ferun/Video/PNG.h"

#include "Ferun/Core/Logger.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>

namespace ferun::video {

namespace {

// Everything the library's callbacks reach. Plain data only: the library leaves a failed
// decode by a long jump, which must not skip a destructor.
struct ReadState {
    std::istream* stream = nullptr;
    char message[256] = {};
};

void readData(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (!state->stream->read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(length))) {
        png_error(png, "The file ends early.");
    }
}

void onError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof(state->message), "%s", message != nullptr ? message : "");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::uint32_t bitsPerPixel = 0;
    png_size_t rowBytes = 0;
};

// The two steps that may jump back hold nothing with a destructor.
bool readHeader(png_structp png, png_infop info, Header& header)
{
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.bitsPerPixel = static_cast<std::uint32_t>(png_get_channels(png, info)) * png_get_bit_depth(png, info);
    header.rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool readRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

} // namespace

bool PNG::read(const std::filesystem::path& path, std::vector<std::uint8_t>& pixels, ferun::core::Vector& size,
               std::uint32_t& bitsPerPixel)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        FERUN_LOG_WARNING("Could not open file \"" + path.string() + "\" for reading.");
        return false;
    }
    return read(stream, pixels, size, bitsPerPixel);
}

bool PNG::read(std::istream& stream, std::vector<std::uint8_t>& pixels, ferun::core::Vector& size,
               std::uint32_t& bitsPerPixel)
{
    png_byte signature[8] = {};
    if (!stream.read(reinterpret_cast<char*>(signature), sizeof(signature)) ||
        png_sig_cmp(signature, 0, sizeof(signature)) != 0) {
        FERUN_LOG_WARNING("Not a PNG file.");
        return false;
    }
    ReadState state;
    state.stream = &stream;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    if (png == nullptr) {
        FERUN_LOG_WARNING("Could not create the PNG reader.");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        FERUN_LOG_WARNING("Could not create the PNG reader.");
        return false;
    }
    png_set_read_fn(png, &state, readData);
    // The library refuses larger images itself, before it allocates anything for them.
    png_set_user_limits(png, maxSide, maxSide);

    Header header;
    bool good = readHeader(png, info, header);
    if (good && (header.width == 0 || header.height == 0 || header.rowBytes == 0 ||
                 static_cast<std::uint64_t>(header.rowBytes) * header.height > maxDecodedSize)) {
        std::snprintf(state.message, sizeof(state.message), "The image is larger than a texture may be.");
        good = false;
    }
    if (good) {
        pixels.assign(static_cast<std::size_t>(header.rowBytes) * header.height, 0);
        std::vector<png_bytep> rows(header.height);
        for (png_uint_32 row = 0; row < header.height; ++row) {
            rows[row] = pixels.data() + static_cast<std::size_t>(row) * header.rowBytes;
        }
        size = ferun::core::Vector(static_cast<float>(header.width), static_cast<float>(header.height), 0, 1);
        bitsPerPixel = header.bitsPerPixel;
        good = readRows(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!good) {
        FERUN_LOG_WARNING(std::string("Could not read PNG: ") + state.message);
    }
    return good;
}

} // namespace ferun::video
