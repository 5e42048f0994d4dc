// The MSH reader beside a raw read of the same file into memory: at most 1.5 times. The mesh
// is a lit terrain chunk of 65,536 vertices (position, texture coordinate, normal, tangent:
// 12 floats, 3 MiB) and 98,304 indices; the reader's extra work over the raw read is parsing the
// head from the first block and checking the counts and every index.
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/XMLFile.h"
#include "Ferun/Video/MeshLoader.h"

#include <benchmark/benchmark.h>

#include <boost/property_tree/ptree.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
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
        std::ifstream stream(path, std::ios::binary);
        MeshLoader::Content content;
        if (!MeshLoader::readMSH(stream, content).empty()) {
            state.SkipWithError("the mesh was rejected");
            break;
        }
        benchmark::DoNotOptimize(content.vertices.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
BENCHMARK(BM_MeshFileMSHLoad)->Unit(benchmark::kMicrosecond);

} // namespace

// An XML mesh beside the MSH file it is converted to: what the conversion saves every later
// start. 4,096 lit triangles (12,288 vertices of position, texture coordinate, normal and
// tangent), authored once as version 0.9 (a face per triangle naming its corners) and once as
// version 1.0 (whole arrays); both parse the text with the property tree and read the numbers.
namespace {

struct XMLMeshFiles {
    std::filesystem::path version0_9;
    std::filesystem::path version1_0;
    std::filesystem::path msh;
};

const XMLMeshFiles& xmlMeshFiles()
{
    static const XMLMeshFiles files = [] {
        constexpr int side = 32;
        std::string positions;
        std::string coordinates;
        std::string faces;
        std::string vertices;
        const auto number = [](float value) { return std::to_string(value) + " "; };
        int corner = 0;
        for (int row = 0; row < side * 2; ++row) {
            for (int column = 0; column < side; ++column) {
                const float x = static_cast<float>(column);
                const float y = static_cast<float>(row) * 0.5f;
                const float points[3][2] = {{x, y}, {x + 1, y}, {x, y + 1}};
                faces += "<face>";
                for (const auto& point : points) {
                    positions += "<vertex x=\"" + std::to_string(point[0]) + "\" y=\"" + std::to_string(point[1])
                        + "\" z=\"0.5\"/>\n";
                    coordinates += "<textureCoordinate x=\"" + std::to_string(point[0] / side) + "\" y=\""
                        + std::to_string(point[1] / side) + "\"/>\n";
                    faces += "<vertex id=\"" + std::to_string(corner) + "\"/><textureCoordinate id=\""
                        + std::to_string(corner) + "\"/><normal id=\"0\"/>";
                    vertices += number(point[0]) + number(point[1]) + "0.5 " + number(point[0] / side)
                        + number(1 - point[1] / side) + "0 0 1 0 0 0 0\n";
                    ++corner;
                }
                faces += "</face>\n";
            }
        }
        XMLMeshFiles made;
        const std::filesystem::path directory = std::filesystem::temp_directory_path();
        made.version0_9 = directory / "ferun_bench_mesh0_9.xml";
        made.version1_0 = directory / "ferun_bench_mesh1_0.xml";
        made.msh = directory / "ferun_bench_mesh.msh";
        std::ofstream(made.version0_9) << "<mesh version=\"0.9\">" << positions << coordinates
                                       << "<normal x=\"0\" y=\"0\" z=\"1\"/>" << faces << "</mesh>";
        std::ofstream(made.version1_0) << "<mesh version=\"1.0\"><vertexLayout>vertexPosition 3 vertexTextureCoordinate 2 "
                                          "vertexNormal 3 vertexTangent 4</vertexLayout><vertices>"
                                       << vertices << "</vertices></mesh>";
        boost::property_tree::ptree document;
        ferun::core::readXMLFile(made.version1_0, document);
        MeshLoader::Content content;
        MeshLoader::loadXML_1_0(document.get_child("mesh"), content);
        ferun::core::Packet packet;
        MeshLoader::writeMSH(content.bones.get(), content.boundingVolumes.get(), content.layout, content.vertices,
                             nullptr, packet);
        std::ofstream(made.msh, std::ios::binary)
            .write(packet.getData().data(), static_cast<std::streamsize>(packet.getSize()));
        return made;
    }();
    return files;
}

void BM_XMLMeshLoad(benchmark::State& state)
{
    const bool version0_9 = state.range(0) == 9;
    const std::filesystem::path& path = version0_9 ? xmlMeshFiles().version0_9 : xmlMeshFiles().version1_0;
    for (auto _ : state) {
        boost::property_tree::ptree document;
        ferun::core::readXMLFile(path, document);
        MeshLoader::Content content;
        if (version0_9) {
            MeshLoader::loadXML_0_9(document.get_child("mesh"), "Bench", content);
        } else {
            MeshLoader::loadXML_1_0(document.get_child("mesh"), content);
        }
        benchmark::DoNotOptimize(content.vertices.data());
    }
    state.SetLabel(version0_9 ? "version 0.9" : "version 1.0");
}
BENCHMARK(BM_XMLMeshLoad)->Arg(9)->Arg(10)->Unit(benchmark::kMicrosecond);

// The same mesh from its MSH file.
void BM_XMLMeshAsMSHLoad(benchmark::State& state)
{
    const std::filesystem::path& path = xmlMeshFiles().msh;
    for (auto _ : state) {
        std::ifstream stream(path, std::ios::binary);
        MeshLoader::Content content;
        if (!MeshLoader::readMSH(stream, content).empty()) {
            state.SkipWithError("the mesh was rejected");
            break;
        }
        benchmark::DoNotOptimize(content.vertices.data());
    }
}
BENCHMARK(BM_XMLMeshAsMSHLoad)->Unit(benchmark::kMicrosecond);

} // namespace
