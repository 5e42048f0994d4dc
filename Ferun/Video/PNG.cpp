#include "Ferun/Video/PNG.h"

#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <string>

namespace ferun::video {

namespace {

// Everything the library's callbacks reach. Plain data only: the library leaves a failed
// decode or encode by a long jump, which must not skip a destructor.
struct CodecState {
    std::istream* stream = nullptr;
    std::FILE* file = nullptr;
    char message[256] = {};
};

void readData(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<CodecState*>(png_get_io_ptr(png));
    if (!state->stream->read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(length))) {
        png_error(png, "The file ends early.");
    }
}

void writeData(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<CodecState*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, state->file) != length) {
        png_error(png, "Could not write to the file.");
    }
}

void flushData(png_structp png)
{
    auto* state = static_cast<CodecState*>(png_get_io_ptr(png));
    if (std::fflush(state->file) != 0) {
        png_error(png, "Could not write to the file.");
    }
}

void onError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<CodecState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof(state->message), "%s", message != nullptr ? message : "");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::uint32_t bitsPerPixel = 0;
    png_size_t rowBytes = 0;
    int colorType = 0;
};

// The steps that may jump back hold nothing with a destructor.
bool readHeaderChunk(png_structp png, png_infop info, Header& header)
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
    header.colorType = png_get_color_type(png, info);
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

bool writeImage(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, int colorType, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

// The reader with its header read; null after a warning. The caller destroys it.
png_structp openReader(std::istream& stream, CodecState& state, png_infop& info, Header& header)
{
    png_byte signature[8] = {};
    if (!stream.read(reinterpret_cast<char*>(signature), sizeof(signature)) ||
        png_sig_cmp(signature, 0, sizeof(signature)) != 0) {
        FERUN_LOG_WARNING("Not a PNG file.");
        return nullptr;
    }
    state.stream = &stream;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    if (png == nullptr) {
        FERUN_LOG_WARNING("Could not create the PNG reader.");
        return nullptr;
    }
    info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        FERUN_LOG_WARNING("Could not create the PNG reader.");
        return nullptr;
    }
    png_set_read_fn(png, &state, readData);
    // The library refuses larger images itself, before it allocates anything for them.
    png_set_user_limits(png, ferun::core::limits::maxTextureSide, ferun::core::limits::maxTextureSide);
    bool good = readHeaderChunk(png, info, header);
    if (good && (header.width == 0 || header.height == 0 || header.rowBytes == 0 ||
                 static_cast<std::uint64_t>(header.rowBytes) * header.height >
                     ferun::core::limits::maxDecodedTextureSize)) {
        std::snprintf(state.message, sizeof(state.message), "The image is larger than a texture may be.");
        good = false;
    }
    if (!good) {
        png_destroy_read_struct(&png, &info, nullptr);
        FERUN_LOG_WARNING(std::string("Could not read PNG: ") + state.message);
        return nullptr;
    }
    return png;
}

bool openForReading(const std::filesystem::path& path, std::ifstream& stream)
{
    stream.open(path, std::ios::binary);
    if (!stream) {
        FERUN_LOG_WARNING("Could not open file \"" + path.string() + "\" for reading.");
        return false;
    }
    return true;
}

} // namespace

bool PNG::read(const std::filesystem::path& path, std::vector<std::uint8_t>& pixels, ferun::core::Vector& size,
               std::uint32_t& bitsPerPixel)
{
    std::ifstream stream;
    return openForReading(path, stream) && read(stream, pixels, size, bitsPerPixel);
}

bool PNG::read(std::istream& stream, std::vector<std::uint8_t>& pixels, ferun::core::Vector& size,
               std::uint32_t& bitsPerPixel)
{
    CodecState state;
    png_infop info = nullptr;
    Header header;
    png_structp png = openReader(stream, state, info, header);
    if (png == nullptr) {
        return false;
    }
    pixels.assign(static_cast<std::size_t>(header.rowBytes) * header.height, 0);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 row = 0; row < header.height; ++row) {
        rows[row] = pixels.data() + static_cast<std::size_t>(row) * header.rowBytes;
    }
    size = ferun::core::Vector(static_cast<float>(header.width), static_cast<float>(header.height), 0, 1);
    bitsPerPixel = header.bitsPerPixel;
    const bool good = readRows(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    if (!good) {
        FERUN_LOG_WARNING(std::string("Could not read PNG: ") + state.message);
    }
    return good;
}

bool PNG::readHeader(const std::filesystem::path& path, ferun::core::Vector& size, std::uint32_t& bitsPerPixel,
                     PNGColorType& colorType)
{
    std::ifstream stream;
    return openForReading(path, stream) && readHeader(stream, size, bitsPerPixel, colorType);
}

bool PNG::readHeader(std::istream& stream, ferun::core::Vector& size, std::uint32_t& bitsPerPixel,
                     PNGColorType& colorType)
{
    CodecState state;
    png_infop info = nullptr;
    Header header;
    png_structp png = openReader(stream, state, info, header);
    if (png == nullptr) {
        return false;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    size = ferun::core::Vector(static_cast<float>(header.width), static_cast<float>(header.height), 0, 1);
    bitsPerPixel = header.bitsPerPixel;
    colorType = static_cast<PNGColorType>(header.colorType);
    return true;
}

bool PNG::write(const std::filesystem::path& path, const std::vector<std::uint8_t>& pixels,
                const ferun::core::Vector& size, std::uint32_t bitsPerPixel)
{
    CodecState state;
    state.file = std::fopen(path.c_str(), "wb");
    if (state.file == nullptr) {
        FERUN_LOG_WARNING("Could not open file \"" + path.string() + "\" for writing.");
        return false;
    }
    int colorType = 0;
    if (bitsPerPixel == 32) {
        colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    } else if (bitsPerPixel == 24) {
        colorType = PNG_COLOR_TYPE_RGB;
    } else if (bitsPerPixel == 8) {
        colorType = PNG_COLOR_TYPE_GRAY;
    } else {
        std::fclose(state.file);
        FERUN_LOG_WARNING("Invalid number of bits per pixel.");
        return false;
    }
    const auto width = static_cast<std::uint64_t>(std::max(size.x, 0.0f));
    const auto height = static_cast<std::uint64_t>(std::max(size.y, 0.0f));
    const std::uint64_t rowBytes = width * bitsPerPixel / 8;
    if (width == 0 || height == 0 || width > ferun::core::limits::maxWrittenImageSide ||
        height > ferun::core::limits::maxWrittenImageSide || pixels.size() < rowBytes * height) {
        std::fclose(state.file);
        FERUN_LOG_WARNING("Invalid image size " + std::to_string(width) + "x" + std::to_string(height) + " for " +
                          std::to_string(pixels.size()) + " bytes.");
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    if (png == nullptr) {
        std::fclose(state.file);
        FERUN_LOG_WARNING("Ran out of memory while creating PNG write struct.");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(state.file);
        FERUN_LOG_WARNING("Ran out of memory while creating PNG info struct.");
        return false;
    }
    png_set_write_fn(png, &state, writeData, flushData);
    std::vector<png_bytep> rows(height);
    for (std::uint64_t row = 0; row < height; ++row) {
        // The library only reads the rows.
        rows[row] = const_cast<png_bytep>(pixels.data() + row * rowBytes);
    }
    bool good = writeImage(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), colorType,
                           rows.data());
    png_destroy_write_struct(&png, &info);
    // The last bytes reach the disk only here: a full disk may show up now.
    if (std::fclose(state.file) != 0 && good) {
        std::snprintf(state.message, sizeof(state.message), "Could not write to the file.");
        good = false;
    }
    if (!good) {
        FERUN_LOG_WARNING("Could not write PNG \"" + path.string() + "\": " + state.message);
    }
    return good;
}

} // namespace ferun::video
