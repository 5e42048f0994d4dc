// The MSH reader beside a raw read of the same file into memory: at most 1.5 times. The mesh
// is a lit terrain chunk of 65,536 vertices (position, texture coordinate, normal, tangent:
// 12 floats, 3 MiB) and 98,304 indices; the reader's extra work over the raw read is checking
// the counts and every index and copying the arrays out of the file's bytes.
#include "Ferun/Core/Packet.h"
#include "Ferun/Video/MeshLoader.h"

#include <benchmark/benchmark.h>

#include <boost/property_tree/ptree.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using ferun::video::MeshLoader;
using ferun::video::VertexLayout;

const std::filesystem::path& meshFile()
{
    static const std::filesystem::path path = [] {
        VertexLayout layout;
        layout.addAttribute(VertexLayout::position, 3);
        layout.addAttribute(VertexLayout::textureCoordinate, 2);
        layout.addAttribute(VertexLayout::normal, 3);
        layout.addAttribute(VertexLayout::tangent, 4);
        std::vector<float> vertices(65536 * 12);
        for (std::size_t index = 0; index < vertices.size(); ++index) {
            vertices[index] = static_cast<float>(index % 977) * 0.25f;
        }
        std::vector<std::uint32_t> indices(98304);
        for (std::size_t index = 0; index < indices.size(); ++index) {
            indices[index] = static_cast<std::uint32_t>((index * 7) % 65536);
        }
        ferun::core::Packet packet;
        ferun::video::BoundingVolumes volumes;
        MeshLoader::writeMSH(nullptr, &volumes, layout, vertices, &indices, packet);
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "ferun_bench_terrain.msh";
        std::ofstream(file, std::ios::binary).write(packet.getData().data(), static_cast<std::streamsize>(packet.getSize()));
        return file;
    }();
    return path;
}

void BM_MeshFileRawRead(benchmark::State& state)
{
    const std::filesystem::path& path = meshFile();
    for (auto _ : state) {
        std::ifstream stream(path, std::ios::binary | std::ios::ate);
        std::vector<char> bytes(static_cast<std::size_t>(stream.tellg()));
        stream.seekg(0);
        stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
BENCHMARK(BM_MeshFileRawRead)->Unit(benchmark::kMicrosecond);

// What MeshLoader::loadMSH does before it hands the lists to the mesh.
void BM_MeshFileMSHLoad(benchmark::State& state)
{
    const std::filesystem::path& path = meshFile();
    for (auto _ : state) {
        std::ifstream stream(path, std::ios::binary | std::ios::ate);
        ferun::core::Packet packet(stream);
        MeshLoader::Content content;
        if (!MeshLoader::readMSH(packet, content).empty()) {
            state.SkipWithError("the mesh was rejected");
            break;
        }
        benchmark::DoNotOptimize(content.vertices.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
BENCHMARK(BM_MeshFileMSHLoad)->Unit(benchmark::kMicrosecond);

} // namespace
