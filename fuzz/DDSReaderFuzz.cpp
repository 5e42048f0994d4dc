// Texture files come from mods: any bytes named ".dds" either load as blocks that hold every
// level the header claims, at a size within the texture limits, or are refused whole with an
// engine exception; never a crash or a read past the file.
#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureLoader.h"
#include "Ferun/Video/Video.h"
// The video system's default argument destroys a window system: clang wants its whole type.
#include "Ferun/Video/WindowSystem.h"

#include "Support/VirtualDisplay.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// A video system without a window: loading a texture needs its managers, not a device.
struct World {
    World()
    {
        program = std::filesystem::read_symlink("/proc/self/exe").string();
        arguments[0] = program.data();
        ferun::core::CoreParameters parameters;
        parameters.argc = 1;
        parameters.argv = arguments;
        parameters.executableName = "Brennix";
        parameters.projectName = "Brennix";
        parameters.startCrashReporter = false;
        core = std::make_unique<ferun::core::Core>(parameters);
        input = std::make_unique<ferun::input::Input>(*core);
        video = std::make_unique<ferun::video::Video>(*core, *input);
        // Opening a file per run dominates: memory-backed when the machine has such a folder.
        const std::filesystem::path folder =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        file = folder / ("DDSReaderFuzz-" + std::to_string(getpid()) + ".dds");
        std::ofstream(file, std::ios::binary).put('\0');
        // One texture over the one file: every load sets size, format, levels and blocks anew.
        texture = std::make_unique<ferun::video::Texture>(*video, "Fuzz", file);
    }
    ~World()
    {
        texture.reset();
        std::filesystem::remove(file);
    }

    ferun::test::VirtualDisplay display;
    std::string program;
    char* arguments[2] = {nullptr, nullptr};
    std::unique_ptr<ferun::core::Core> core;
    std::unique_ptr<ferun::input::Input> input;
    std::unique_ptr<ferun::video::Video> video;
    std::filesystem::path file;
    std::unique_ptr<ferun::video::Texture> texture;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    std::ofstream(world.file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ferun::video::Texture& texture = *world.texture;
    texture.getPixels().clear();
    try {
        ferun::video::TextureLoader(texture).loadDDS();
    } catch (const ferun::core::Exception&) {
        return 0;
    }
    const auto width = static_cast<std::uint32_t>(texture.getSize().x);
    const auto height = static_cast<std::uint32_t>(texture.getSize().y);
    const std::uint32_t levels = std::max<std::uint32_t>(texture.getMipLevels(), 1);
    const std::uint64_t blockBytes = texture.getFormat() == ferun::video::TextureFormat::BC1RGBUnormBlock ? 8 : 16;
    if (width == 0 || height == 0 || width > ferun::core::limits::maxTextureSide ||
        height > ferun::core::limits::maxTextureSide ||
        levels > ferun::video::TextureLoader::getMipChainLength(width, height) ||
        texture.getPixels().size() < ferun::video::TextureLoader::getBlockBytes(width, height, levels, blockBytes) ||
        texture.getPixels().size() != size - 128) {
        __builtin_trap();
    }
    return 0;
}
