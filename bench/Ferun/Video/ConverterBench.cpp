// A start-up conversion run over 500 up-to-date shader sources beside zlib's CRC-32 of the same
// bytes: at most 1.2 times. Every source has its checksum in the cache and a target not older
// than itself, so the run walks both trees, reads and writes the cache and compares times, and
// starts no compiler (a stand-in on PATH would leave a mark).
#include "Ferun/Video/ShaderConverter.h"

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Puts the stand-in compiler first on PATH for the life of the object.
class StandInPath {
public:
    explicit StandInPath(const std::filesystem::path& directory)
    {
        const char* old = std::getenv("PATH");
        hadPrevious = old != nullptr;
        previous = hadPrevious ? old : "";
        setenv("PATH", directory.c_str(), 1);
    }
    StandInPath(const StandInPath&) = delete;
    StandInPath& operator=(const StandInPath&) = delete;
    ~StandInPath()
    {
        if (hadPrevious) {
            setenv("PATH", previous.c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }

private:
    std::string previous;
    bool hadPrevious = false;
};

struct Tree {
    std::filesystem::path root;
    std::filesystem::path source;
    std::filesystem::path destination;
    std::filesystem::path mark;
    std::vector<std::filesystem::path> files;
};

const Tree& tree()
{
    static const Tree made = [] {
        Tree tree;
        tree.root = std::filesystem::temp_directory_path() / ("ferun_bench_converter_" + std::to_string(::getpid()));
        tree.source = tree.root / "Shaders";
        tree.destination = tree.root / "Data/Video/Shaders";
        tree.mark = tree.root / "compiler-ran";
        std::filesystem::create_directories(tree.root / "Tools");
        const std::filesystem::path compiler = tree.root / "Tools/glslangValidator";
        std::ofstream(compiler) << "#!/bin/sh\ntouch " << tree.mark << "\n";
        std::filesystem::permissions(compiler, std::filesystem::perms::owner_all);
        std::string body;
        for (int line = 0; line < 120; ++line) {
            body += "    color.rgb += texture(image, coordinate + vec2(" + std::to_string(line) + ".0)).rgb * 0.01;\n";
        }
        for (int file = 0; file < 500; ++file) {
            const std::string folder = file % 2 == 0 ? "Vertex" : "Fragment";
            const std::string name = folder + "/Shader" + std::to_string(file) + (file % 2 == 0 ? ".vert" : ".frag");
            std::filesystem::create_directories(tree.source / folder);
            std::filesystem::create_directories(tree.destination / folder);
            std::ofstream(tree.source / name) << "#version 450\n// " << file << "\nvoid main()\n{\n" << body << "}\n";
            std::filesystem::path target = tree.destination / name;
            target.replace_extension(".spv");
            std::ofstream(target) << "compiled";
            tree.files.push_back(tree.source / name);
        }
        // The first run finds the targets newer than their sources and fills the cache.
        const StandInPath path(tree.root / "Tools");
        ferun::video::ShaderConverter().convert(tree.source, tree.destination);
        return tree;
    }();
    return made;
}

void BM_ConverterUpToDateBesideCRC(benchmark::State& state)
{
    const Tree& files = tree();
    const StandInPath path(files.root / "Tools");
    double ours = 0;
    double peer = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        ferun::video::ShaderConverter().convert(files.source, files.destination);
        ours += std::chrono::duration<double>(Clock::now() - start).count();

        start = Clock::now();
        bytes = 0;
        for (const std::filesystem::path& path : files.files) {
            std::ifstream stream(path, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
            bytes += text.size();
            benchmark::DoNotOptimize(crc32_z(0, reinterpret_cast<const Bytef*>(text.data()), text.size()));
        }
        peer += std::chrono::duration<double>(Clock::now() - start).count();
    }
    if (std::filesystem::exists(files.mark)) {
        state.SkipWithError("the compiler was started for an up-to-date source");
    }
    state.counters["sources"] = static_cast<double>(files.files.size());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_ConverterUpToDateBesideCRC)->Unit(benchmark::kMillisecond);

} // namespace
