#include "Ferun/Video/PNG.h"
#include "Ferun/Video/JPEG.h"

#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <jpeglib.h>

using ferun::core::Vector;
using ferun::test::LogCapture;
using ferun::test::TempDirectory;
using ferun::video::JPEG;
using ferun::video::PNG;
using ferun::video::PNGColorType;

namespace {

const std::filesystem::path textures = std::filesystem::path(FERUN_VIDEO_TEST_DATA) / "Textures";

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// A gradient with every channel different, so a swapped or shifted channel shows.
std::vector<std::uint8_t> gradient(std::uint32_t width, std::uint32_t height, std::uint32_t channels)
{
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t samples[] = {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16),
                                            static_cast<std::uint8_t>(128 + x * 4), 77};
            pixels.insert(pixels.end(), samples, samples + channels);
        }
    }
    return pixels;
}

struct JPEGErrors {
    jpeg_error_mgr standard;
    std::jmp_buf jump;
};

// The decoded RGB rows of a JPEG file, or nothing when it does not decode.
std::vector<std::uint8_t> decodeJPEG(const std::filesystem::path& path, std::uint32_t& width, std::uint32_t& height)
{
    std::vector<std::uint8_t> pixels;
    const std::string bytes = readBytes(path);
    jpeg_decompress_struct info{};
    JPEGErrors errors;
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JPEGErrors*>(common->err)->jump, 1);
    };
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        width = info.output_width;
        height = info.output_height;
        pixels.resize(static_cast<std::size_t>(width) * height * 3);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.output_scanline) * width * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    } else {
        pixels.clear();
    }
    jpeg_destroy_decompress(&info);
    return pixels;
}

} // namespace

TEST(PNG, ReadsEverySampleLayoutAsStored)
{
    struct Case {
        const char* file;
        std::uint32_t bits;
        PNGColorType colorType;
        Vector size;
        std::vector<std::uint8_t> pixels;
    };
    const Case cases[] = {
        {"Grey.png", 8, PNGColorType::Grey, Vector(3, 1), {0, 128, 255}},
        {"GreyAlpha.png", 16, PNGColorType::GreyAlpha, Vector(2, 1), {10, 255, 200, 0}},
        {"RGB.png", 24, PNGColorType::RGB, Vector(2, 1), {}},
        {"RGBA.png", 32, PNGColorType::RGBA, Vector(2, 2), {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 0}},
        // The palette is not applied: the indices come as they are.
        {"Indexed.png", 8, PNGColorType::Indexed, Vector(3, 1), {2, 0, 1}},
        // Ten 1-bit samples are two bytes a row.
        {"Bits1.png", 1, PNGColorType::Grey, Vector(10, 2), {0b10101010, 0b11000000, 0b01010101, 0b01000000}},
        // 16-bit samples most significant byte first.
        {"Deep.png", 48, PNGColorType::RGB, Vector(1, 1), {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        std::vector<std::uint8_t> pixels;
        Vector size;
        std::uint32_t bits = 0;
        ASSERT_TRUE(PNG::read(textures / test.file, pixels, size, bits));
        EXPECT_EQ(bits, test.bits);
        EXPECT_EQ(size, test.size);
        if (!test.pixels.empty()) {
            EXPECT_EQ(pixels, test.pixels);
        }
        Vector headerSize;
        std::uint32_t headerBits = 0;
        PNGColorType colorType = PNGColorType::Grey;
        ASSERT_TRUE(PNG::readHeader(textures / test.file, headerSize, headerBits, colorType));
        EXPECT_EQ(headerSize, test.size);
        EXPECT_EQ(headerBits, test.bits);
        EXPECT_EQ(colorType, test.colorType);
    }

    // Bad files: a warning and false, never an exception.
    LogCapture log;
    Vector size;
    std::uint32_t bits = 0;
    PNGColorType colorType = PNGColorType::Grey;
    std::istringstream foreign("GIF89a and more bytes");
    EXPECT_FALSE(PNG::readHeader(foreign, size, bits, colorType));
    EXPECT_TRUE(log.contains("Not a PNG file."));
    EXPECT_FALSE(PNG::readHeader(textures / "Huge.png", size, bits, colorType));
    EXPECT_TRUE(log.contains("Could not read PNG"));
    EXPECT_FALSE(PNG::readHeader(textures / "Missing.png", size, bits, colorType));
    EXPECT_TRUE(log.contains("Could not open file \"" + (textures / "Missing.png").string() + "\" for reading."));
    const std::string whole = readBytes(textures / "RGBA.png");
    // Every cut before the closing 12-byte end chunk loses pixels; the end chunk itself is
    // never needed.
    for (std::size_t length = 0; length < whole.size() - 12; ++length) {
        std::istringstream cut(whole.substr(0, length));
        std::vector<std::uint8_t> pixels;
        EXPECT_FALSE(PNG::read(cut, pixels, size, bits)) << length;
    }
}

TEST(PNG, WritesWhatItReadsBackAndFailsCleanly)
{
    TempDirectory directory;
    for (const std::uint32_t channels : {1u, 3u, 4u}) {
        SCOPED_TRACE(channels);
        const std::vector<std::uint8_t> pixels = gradient(7, 5, channels);
        const std::filesystem::path path = directory / ("Image" + std::to_string(channels) + ".png");
        ASSERT_TRUE(PNG::write(path, pixels, Vector(7, 5), channels * 8));
        std::vector<std::uint8_t> read;
        Vector size;
        std::uint32_t bits = 0;
        ASSERT_TRUE(PNG::read(path, read, size, bits));
        EXPECT_EQ(read, pixels);
        EXPECT_EQ(size, Vector(7, 5));
        EXPECT_EQ(bits, channels * 8);
    }

    LogCapture log;
    const std::vector<std::uint8_t> pixels = gradient(7, 5, 4);
    // 16 bits a pixel is no format the writer makes: an empty file stays behind.
    EXPECT_FALSE(PNG::write(directory / "Sixteen.png", pixels, Vector(7, 5), 16));
    EXPECT_TRUE(log.contains("Invalid number of bits per pixel."));
    EXPECT_EQ(std::filesystem::file_size(directory / "Sixteen.png"), 0u);
    // A size the pixels do not fill is never read past.
    EXPECT_FALSE(PNG::write(directory / "Short.png", pixels, Vector(7, 6), 32));
    EXPECT_FALSE(PNG::write(directory / "Empty.png", pixels, Vector(0, 5), 32));
    EXPECT_FALSE(PNG::write(directory / "Missing/Folder.png", pixels, Vector(7, 5), 32));
    EXPECT_TRUE(log.contains("for writing."));
    // A full disk: the writer comes back with a warning.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(PNG::write("/dev/full", gradient(256, 256, 4), Vector(256, 256), 32));
        EXPECT_TRUE(log.contains("Could not write PNG \"/dev/full\""));
    }
}

TEST(JPEG, WritesRGBRowsAndFailsCleanly)
{
    TempDirectory directory;
    const std::vector<std::uint8_t> rgb = gradient(16, 8, 3);
    ASSERT_TRUE(JPEG::write(directory / "Packed.jpg", rgb, Vector(16, 8), 24, 90));
    ASSERT_TRUE(JPEG::write(directory / "Padded.jpg", gradient(16, 8, 4), Vector(16, 8), 32, 90));
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> decoded = decodeJPEG(directory / "Packed.jpg", width, height);
    EXPECT_EQ(width, 16u);
    EXPECT_EQ(height, 8u);
    ASSERT_EQ(decoded.size(), rgb.size());
    int worst = 0;
    for (std::size_t index = 0; index < rgb.size(); ++index) {
        worst = std::max(worst, std::abs(int(decoded[index]) - int(rgb[index])));
    }
    // Quality 90 with halved chroma stays within a few steps per sample on a gradient; a
    // swapped or shifted channel would be off by a hundred.
    EXPECT_LE(worst, 24);
    // The fourth byte of a padded pixel is skipped: the same picture.
    EXPECT_EQ(readBytes(directory / "Padded.jpg"), readBytes(directory / "Packed.jpg"));

    LogCapture log;
    EXPECT_FALSE(JPEG::write(directory / "Grey.jpg", gradient(16, 8, 1), Vector(16, 8), 8, 90));
    EXPECT_TRUE(log.contains("Invalid number of bits per pixel."));
    EXPECT_FALSE(JPEG::write(directory / "Short.jpg", rgb, Vector(16, 9), 24, 90));
    EXPECT_FALSE(JPEG::write(directory / "Missing/Folder.jpg", rgb, Vector(16, 8), 24, 90));
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(JPEG::write("/dev/full", gradient(512, 512, 3), Vector(512, 512), 24, 90));
        EXPECT_TRUE(log.contains("Could not write JPEG \"/dev/full\""));
    }
}
