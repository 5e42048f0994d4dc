// Screenshot writers beside bare library calls on the same 1920x1080 RGB picture: at most 1.1
// times each. Our writers add only the size checks and the error handling (the jump buffer and
// the checked writes) over the libraries' own work.
#include "Ferun/Video/JPEG.h"
#include "Ferun/Video/PNG.h"

#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr std::uint32_t width = 1920;
constexpr std::uint32_t height = 1080;

const std::vector<std::uint8_t>& picture()
{
    static const std::vector<std::uint8_t> pixels = [] {
        std::vector<std::uint8_t> bytes(std::size_t(width) * height * 3);
        for (std::size_t index = 0; index < bytes.size(); ++index) {
            // A smooth picture with some detail, like a map view.
            bytes[index] = static_cast<std::uint8_t>((index / 3 % width) / 8 + (index / 3 / width) / 5 + (index % 7) * 3);
        }
        return bytes;
    }();
    return pixels;
}

std::filesystem::path output(const char* name) { return std::filesystem::temp_directory_path() / name; }

void BM_ScreenShotPNGBare(benchmark::State& state)
{
    const std::vector<std::uint8_t>& pixels = picture();
    const std::filesystem::path path = output("ferun_bench_bare.png");
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_bytep> rows(height);
        for (std::uint32_t row = 0; row < height; ++row) {
            rows[row] = const_cast<png_bytep>(pixels.data() + std::size_t(row) * width * 3);
        }
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
    }
}
BENCHMARK(BM_ScreenShotPNGBare)->Unit(benchmark::kMillisecond);

void BM_ScreenShotPNG(benchmark::State& state)
{
    const std::vector<std::uint8_t>& pixels = picture();
    const std::filesystem::path path = output("ferun_bench_ours.png");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ferun::video::PNG::write(path, pixels, ferun::core::Vector(width, height), 24));
    }
}
BENCHMARK(BM_ScreenShotPNG)->Unit(benchmark::kMillisecond);

void BM_ScreenShotJPEGBare(benchmark::State& state)
{
    const std::vector<std::uint8_t>& pixels = picture();
    const std::filesystem::path path = output("ferun_bench_bare.jpg");
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        jpeg_compress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = width;
        info.image_height = height;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + std::size_t(info.next_scanline) * width * 3);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(file);
    }
}
BENCHMARK(BM_ScreenShotJPEGBare)->Unit(benchmark::kMillisecond);

void BM_ScreenShotJPEG(benchmark::State& state)
{
    const std::vector<std::uint8_t>& pixels = picture();
    const std::filesystem::path path = output("ferun_bench_ours.jpg");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ferun::video::JPEG::write(path, pixels, ferun::core::Vector(width, height), 24, 90));
    }
}
BENCHMARK(BM_ScreenShotJPEG)->Unit(benchmark::kMillisecond);

} // namespace
