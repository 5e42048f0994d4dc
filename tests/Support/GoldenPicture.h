#pragma once

// Header-only: the scene tests' golden pictures.
#include "Ferun/Core/Vector.h"
#include "Ferun/Video/PNG.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace brennix::test {

// The picture averaged over blocks of 4 x 4 pixels: a small file, and a software rasteriser's
// different rounding of an edge stays within one block's tolerance.
inline std::vector<std::uint8_t> shrinkPicture(const std::vector<std::uint8_t>& pixels, int width, int height)
{
    std::vector<std::uint8_t> small(static_cast<std::size_t>(width / 4 * (height / 4) * 4));
    for (int y = 0; y < height / 4; ++y) {
        for (int x = 0; x < width / 4; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                int sum = 0;
                for (int dy = 0; dy < 4; ++dy) {
                    for (int dx = 0; dx < 4; ++dx) {
                        sum += pixels[static_cast<std::size_t>(((y * 4 + dy) * width + x * 4 + dx) * 4 + channel)];
                    }
                }
                small[static_cast<std::size_t>((y * (width / 4) + x) * 4 + channel)] = static_cast<std::uint8_t>(sum / 16);
            }
        }
    }
    return small;
}

// Compares with the golden PNG; BRENNIX_WRITE_GOLDEN=1 writes it anew instead. Runs differ by a
// shade on some shadowed blocks (up to 16 of 255 in a few dozen of them); a wrong camera, height
// or colour moves far more than a few blocks.
inline void expectGoldenPicture(const std::vector<std::uint8_t>& pixels, const ferun::core::Vector& size,
                                const std::filesystem::path& golden)
{
    const char* write = std::getenv("BRENNIX_WRITE_GOLDEN");
    if (write != nullptr && std::string(write) == "1") {
        ASSERT_TRUE(ferun::video::PNG::write(golden, pixels, size, 32)) << golden;
        return;
    }
    std::vector<std::uint8_t> expected;
    ferun::core::Vector expectedSize;
    std::uint32_t bits = 0;
    ASSERT_TRUE(ferun::video::PNG::read(golden, expected, expectedSize, bits)) << golden;
    ASSERT_EQ(bits, 32u);
    ASSERT_EQ(expected.size(), pixels.size());
    std::size_t differing = 0;
    for (std::size_t index = 0; index < pixels.size(); index += 4) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(int(pixels[index + channel]) - int(expected[index + channel])) > 12) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LE(differing, pixels.size() / 4 / 100) << "blocks apart from " << golden;
}

} // namespace brennix::test
