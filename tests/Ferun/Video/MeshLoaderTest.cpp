#include "Ferun/Video/MeshLoader.h"

#include "Ferun/Core/Packet.h"
#include "Ferun/Core/XMLFile.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"

#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <cstring>
#include <fstream>
#include <functional>
#include <random>

using ferun::core::Packet;
using ferun::core::Vector;
using ferun::test::readFile;
using ferun::test::VideoHarness;
using ferun::test::writeFile;
using ferun::video::Bones;
using ferun::video::BoundingVolumes;
using ferun::video::Mesh;
using ferun::video::MeshLoader;
using ferun::video::OrientedBoundingBox;
using ferun::video::VertexLayout;

namespace {

// A skinned, indexed mesh with named volumes: every field of the format holds something.
void fillBytes(Mesh& mesh)
{
    auto bones = std::make_unique<Bones>();
    for (const char* name : {"Root", "Arm"}) {
        bones->getNameMap()[name] = static_cast<std::uint32_t>(bones->getNames().size());
        bones->getNames().push_back(name);
        ferun::core::Matrix matrix;
        matrix[12] = static_cast<float>(bones->getNames().size());
        bones->getTransformations().push_back(matrix);
    }
    mesh.setBones(std::move(bones));
    auto volumes = std::make_unique<BoundingVolumes>();
    OrientedBoundingBox box;
    box.name = "Arm";
    box.length = 2.5f;
    volumes->addOrientedBoundingBox(box);
    mesh.setBoundingVolumes(std::move(volumes));
    VertexLayout& layout = mesh.getVertices().getLayout();
    layout.addAttribute(VertexLayout::position, 3);
    layout.addAttribute(VertexLayout::boneIndices, 4);
    for (int vertex = 0; vertex < 3; ++vertex) {
        const float values[] = {static_cast<float>(vertex), 1.5f, -2.0f, 0, 1, 0, 0};
        mesh.getVertices().getData().insert(mesh.getVertices().getData().end(), std::begin(values), std::end(values));
    }
    mesh.getIndices()->getData() = {0, 1, 2, 2, 1, 0};
}

std::string bytesOf(const Mesh& mesh)
{
    Packet packet;
    const ferun::video::Indices* indices = mesh.getIndices();
    EXPECT_EQ(MeshLoader::writeMSH(mesh.getBones(), mesh.getBoundingVolumes(), mesh.getVertices().getLayout(),
                                   mesh.getVertices().getData(), indices ? &indices->getData() : nullptr, packet),
              "");
    return std::string(packet.getData().begin(), packet.getData().end());
}

} // namespace

TEST(MeshLoader, SavedMeshesLoadBackByteForByte)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::Video& video = harness.getVideo();
    ferun::test::TempDirectory directory;
    writeFile(directory / "Skinned.msh", "");
    writeFile(directory / "Plain.msh", "");
    {
        Mesh skinned(video, "Skinned", directory / "Skinned.msh");
        fillBytes(skinned);
        skinned.save();
        Mesh plain(video, "Plain", directory / "Plain.msh");
        plain.getVertices().getLayout().addAttribute(VertexLayout::position, 3);
        plain.getVertices().getData() = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        plain.setIndices(nullptr, true);
        plain.save();

        Mesh loaded(video, "Skinned", directory / "Skinned.msh");
        loaded.load();
        EXPECT_TRUE(loaded.isLoaded());
        EXPECT_EQ(loaded.getVertices().getLayout(), skinned.getVertices().getLayout());
        EXPECT_EQ(loaded.getVertices().getData(), skinned.getVertices().getData());
        ASSERT_NE(loaded.getIndices(), nullptr);
        EXPECT_EQ(loaded.getIndices()->getData(), skinned.getIndices()->getData());
        EXPECT_EQ(loaded.getBones()->getNames(), skinned.getBones()->getNames());
        EXPECT_EQ(loaded.getBones()->getNameMap(), skinned.getBones()->getNameMap());
        EXPECT_EQ(loaded.getBones()->getTransformations(), skinned.getBones()->getTransformations());
        EXPECT_TRUE(*loaded.getBoundingVolumes() == *skinned.getBoundingVolumes());
        EXPECT_EQ(bytesOf(loaded), readFile(directory / "Skinned.msh"));

        // No index list before, none after.
        Mesh plainLoaded(video, "Plain", directory / "Plain.msh");
        plainLoaded.load();
        EXPECT_EQ(plainLoaded.getIndices(), nullptr);
        EXPECT_EQ(plainLoaded.getVertices().getData(), plain.getVertices().getData());
        EXPECT_EQ(plainLoaded.getVertices().getCount(), 3u);
        EXPECT_TRUE(plainLoaded.getBones()->getNames().empty());

        // Nothing at all: no bones, no attributes, no floats, no indices.
        writeFile(directory / "Empty.msh", "");
        Mesh empty(video, "Empty", directory / "Empty.msh");
        empty.setIndices(nullptr, true);
        empty.save();
        Mesh emptyLoaded(video, "Empty", directory / "Empty.msh");
        emptyLoaded.load();
        EXPECT_TRUE(emptyLoaded.isLoaded());
        EXPECT_EQ(emptyLoaded.getIndices(), nullptr);
        EXPECT_TRUE(emptyLoaded.getVertices().getData().empty());
        EXPECT_EQ(bytesOf(emptyLoaded), readFile(directory / "Empty.msh"));

        // A reload of a changed file replaces the layout rather than adding to it.
        loaded.unload();
        loaded.load();
        EXPECT_EQ(loaded.getVertices().getLayout().getSize(), 7u);

        // The game's quads are what the writer makes of them.
        for (const char* name : {"Quad", "QuadTexturedNormalized"}) {
            SCOPED_TRACE(name);
            const std::filesystem::path path = std::filesystem::path(FERUN_DATA_DIRECTORY) / "Video/Meshes" / (std::string(name) + ".msh");
            Mesh quad(video, name, path);
            quad.load();
            EXPECT_EQ(quad.getVertices().getCount(), 4u);
            EXPECT_EQ(quad.getVertices().getLayout().getAttributeSize(VertexLayout::position), 2u);
            ASSERT_NE(quad.getIndices(), nullptr);
            EXPECT_EQ(quad.getIndices()->getData(), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
            EXPECT_EQ(bytesOf(quad), readFile(path));
        }
    }
    EXPECT_FALSE(harness.getLog().contains(".msh\": ")) << harness.getLog().getText();
}

TEST(MeshLoader, DamagedFilesWarnAndLoadEmpty)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::Video& video = harness.getVideo();
    ferun::test::TempDirectory directory;
    writeFile(directory / "Good.msh", "");
    std::string good;
    {
        Mesh mesh(video, "Good", directory / "Good.msh");
        fillBytes(mesh);
        good = bytesOf(mesh);
    }
    // Offsets in the good file: magic 3, version 4, bones from 7.
    const std::size_t floatsStart = good.size() - 4 - 6 * 4 - 21 * 4;
    auto patched = [&good](std::size_t offset, const std::string& bytes) {
        std::string copy = good;
        copy.replace(offset, bytes.size(), bytes);
        return copy;
    };
    const std::string lyingFloatCount = patched(floatsStart - 4, std::string("\xff\xff\xff\x7f", 4));
    const std::string indexBeyond = patched(good.size() - 4, std::string("\x03\x00\x00\x00", 4));
    const std::string noZero = "MSH1.0";
    struct Case {
        const char* name;
        std::string bytes;
        const char* warning;
    };
    const Case cases[] = {
        {"two bytes", "MS", ": Not a MSH file."},
        {"foreign", "MSX" + good.substr(3), ": Not a MSH file."},
        {"version", "MSH1.1" + std::string(1, '\0') + good.substr(7), ": Unknown MSH version \"1.1\"."},
        {"unterminated version", noZero, ": Damaged MSH file."},
        {"cut in the vertices", good.substr(0, floatsStart + 10), ": Damaged MSH file."},
        {"cut before the indices", good.substr(0, good.size() - 6 * 4 - 4), ": Damaged MSH file."},
        {"float count beyond the file", lyingFloatCount, ": Damaged MSH file."},
        {"index beyond the vertices", indexBeyond, ": Index 3 is beyond the mesh's 3 vertices."},
        {"many bones, few bytes", good.substr(0, 7) + std::string("\xff", 1) + good.substr(8, 40), ": Damaged MSH file."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ferun::test::LogCapture log;
        const std::filesystem::path path = directory / "Bad.msh";
        writeFile(path, test.bytes);
        Mesh mesh(video, "Bad", path);
        mesh.getVertices().getLayout().addAttribute(VertexLayout::position, 3);
        mesh.getVertices().getData() = {1, 2, 3};
        EXPECT_NO_THROW(mesh.load());
        EXPECT_TRUE(mesh.isLoaded());
        EXPECT_TRUE(log.contains("\"" + path.string() + "\"" + test.warning)) << log.getText();
        // Nothing of the file is kept, not even a zero-filled part.
        EXPECT_EQ(mesh.getVertices().getLayout().getSize(), 0u);
        EXPECT_TRUE(mesh.getVertices().getData().empty());
        EXPECT_TRUE(mesh.getIndices() == nullptr || mesh.getIndices()->getData().empty());
        EXPECT_TRUE(mesh.getBones()->getNames().empty());
        EXPECT_TRUE(*mesh.getBoundingVolumes() == BoundingVolumes());
    }

    // The extension is compared as written: other files are read nothing, silently.
    ferun::test::LogCapture log;
    writeFile(directory / "Upper.MSH", good);
    Mesh upper(video, "Upper", directory / "Upper.MSH");
    upper.load();
    EXPECT_TRUE(upper.getVertices().getData().empty());
    EXPECT_FALSE(log.contains("Upper.MSH\": ")) << log.getText();
}

TEST(MeshLoader, LargeMeshesReadTheirListsFromTheFileAsSmallOnesDo)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::Video& video = harness.getVideo();
    ferun::test::TempDirectory directory;
    // Larger than the head block the reader starts with: 9,000 vertices and 12,000 indices.
    auto makeLarge = [&video, &directory](const std::string& name, std::size_t boneNameLength) {
        writeFile(directory / (name + ".msh"), "");
        Mesh mesh(video, name, directory / (name + ".msh"));
        fillBytes(mesh);
        // Long bone names push the head itself past the first block.
        if (boneNameLength != 0) {
            auto bones = std::make_unique<Bones>();
            for (std::uint32_t bone = 0; bone < 255; ++bone) {
                bones->getNames().push_back(std::string(boneNameLength, 'a') + std::to_string(bone));
                bones->getNameMap()[bones->getNames().back()] = bone;
                bones->getTransformations().emplace_back();
            }
            mesh.setBones(std::move(bones));
        }
        std::vector<float>& floats = mesh.getVertices().getData();
        floats.clear();
        for (std::size_t value = 0; value < 9000 * 7; ++value) {
            floats.push_back(static_cast<float>(value % 1009) * 0.5f);
        }
        std::vector<std::uint32_t>& indices = mesh.getIndices()->getData();
        indices.clear();
        for (std::uint32_t index = 0; index < 12000; ++index) {
            indices.push_back((index * 7) % 9000);
        }
        return bytesOf(mesh);
    };
    const std::string large = makeLarge("Large", 0);
    const std::string longHead = makeLarge("LongHead", 300);
    ASSERT_GT(large.size(), 100000u);
    const std::size_t indicesStart = large.size() - 12000 * 4;
    const std::size_t floatsStart = indicesStart - 4 - 9000 * 7 * 4;
    std::string lyingFloatCount = large;
    lyingFloatCount.replace(floatsStart - 4, 4, std::string("\xff\xff\xff\x7f", 4));
    std::string lyingIndexCount = large;
    lyingIndexCount.replace(indicesStart - 4, 4, std::string("\x01\x30\x00\x00", 4));
    std::string indexBeyond = large;
    indexBeyond.replace(large.size() - 4, 4, std::string("\x28\x23\x00\x00", 4));
    struct Case {
        const char* name;
        std::string bytes;
        // Empty: the file loads as written.
        const char* warning;
    };
    const Case cases[] = {
        {"whole", large, ""},
        {"head past the first block", longHead, ""},
        {"cut in the vertices", large.substr(0, floatsStart + 70001), ": Damaged MSH file."},
        {"cut in the indices", large.substr(0, large.size() - 2), ": Damaged MSH file."},
        {"cut before the index count", large.substr(0, indicesStart - 4), ": Damaged MSH file."},
        {"float count beyond the file", lyingFloatCount, ": Damaged MSH file."},
        {"index count beyond the file", lyingIndexCount, ": Damaged MSH file."},
        {"index beyond the vertices", indexBeyond, ": Index 9000 is beyond the mesh's 9000 vertices."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ferun::test::LogCapture log;
        const std::filesystem::path path = directory / "Read.msh";
        writeFile(path, test.bytes);
        Mesh mesh(video, "Read", path);
        EXPECT_NO_THROW(mesh.load());
        if (std::string(test.warning).empty()) {
            EXPECT_EQ(bytesOf(mesh), test.bytes);
            EXPECT_EQ(mesh.getVertices().getCount(), 9000u);
            continue;
        }
        EXPECT_TRUE(log.contains("\"" + path.string() + "\"" + test.warning)) << log.getText();
        EXPECT_TRUE(mesh.getVertices().getData().empty());
        EXPECT_TRUE(mesh.getIndices() == nullptr || mesh.getIndices()->getData().empty());
        EXPECT_TRUE(mesh.getBones()->getNames().empty());
    }
}

TEST(MeshLoader, SavingKeepsTheSourceUntilTheNewFileIsWritten)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::Video& video = harness.getVideo();
    ferun::test::TempDirectory directory;

    // Converted: the ".msh" file replaces the source, and the mesh names it.
    writeFile(directory / "Tree.xml", "<mesh/>");
    Mesh tree(video, "Tree", directory / "Tree.xml");
    fillBytes(tree);
    tree.save();
    EXPECT_FALSE(std::filesystem::exists(directory / "Tree.xml"));
    EXPECT_EQ(tree.getPath(), directory / "Tree.msh");
    EXPECT_EQ(readFile(directory / "Tree.msh"), bytesOf(tree));

    // The ".msh" name is taken by a folder: the write fails, the source stays.
    writeFile(directory / "Rock.xml", "<mesh/>");
    std::filesystem::create_directories(directory / "Rock.msh/inside");
    Mesh rock(video, "Rock", directory / "Rock.xml");
    fillBytes(rock);
    {
        ferun::test::LogCapture log;
        rock.save();
        EXPECT_TRUE(log.contains("Rock.msh\": Could not write the mesh file")) << log.getText();
        EXPECT_TRUE(log.contains("\"" + (directory / "Rock.xml").string() + "\" stays.")) << log.getText();
    }
    EXPECT_TRUE(std::filesystem::exists(directory / "Rock.xml"));
    EXPECT_EQ(rock.getPath(), directory / "Rock.xml");
    EXPECT_EQ(ferun::test::temporariesBeside(directory / "Rock.msh"), std::vector<std::string>());

    // What one byte cannot count is refused before anything is written.
    struct Case {
        const char* name;
        std::function<void(Mesh&)> change;
        const char* warning;
    };
    const Case cases[] = {
        {"bones",
         [](Mesh& mesh) {
             auto bones = std::make_unique<Bones>();
             bones->getNames().resize(256);
             bones->getTransformations().resize(256);
             mesh.setBones(std::move(bones));
         },
         "Cannot write 256 bones; at most 255 fit."},
        {"attributes",
         [](Mesh& mesh) {
             for (int attribute = 0; attribute < 256; ++attribute) {
                 mesh.getVertices().getLayout().addAttribute("a", 1);
             }
         },
         "Cannot write 256 vertex attributes; at most 255 fit."},
        {"attribute size", [](Mesh& mesh) { mesh.getVertices().getLayout().addAttribute("wide", 256); },
         "Cannot write the vertex attribute \"wide\" of 256 floats; at most 255 fit."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ferun::test::LogCapture log;
        writeFile(directory / "Big.msh", "old");
        Mesh mesh(video, "Big", directory / "Big.msh");
        test.change(mesh);
        mesh.save();
        EXPECT_TRUE(log.contains(test.warning)) << log.getText();
        EXPECT_EQ(readFile(directory / "Big.msh"), "old");
    }
}

namespace {

// The import samples beside the tests; loading converts them, so each test reads a copy.
std::filesystem::path copyMeshImport(const ferun::test::TempDirectory& directory, const std::string& name)
{
    const std::filesystem::path target = directory / name;
    std::filesystem::copy_file(std::filesystem::path(FERUN_VIDEO_TEST_DATA) / ".." / "Imports" / name, target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
}

std::vector<float> vertexOf(const Mesh& mesh, std::uint32_t vertex, const char* attribute)
{
    const VertexLayout& layout = mesh.getVertices().getLayout();
    const float* start = mesh.getVertices().getData().data() + std::size_t(vertex) * layout.getSize()
        + layout.getOffset(attribute);
    return std::vector<float>(start, start + layout.getAttributeSize(attribute));
}

std::vector<std::string> attributeNames(const Mesh& mesh)
{
    std::vector<std::string> names;
    for (const VertexLayout::Attribute& attribute : mesh.getVertices().getLayout().getAttributes()) {
        names.push_back(attribute.first + " " + std::to_string(attribute.second));
    }
    return names;
}

} // namespace

TEST(MeshLoader, XMLMeshesLoadAndAreConvertedToMSH)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::Video& video = harness.getVideo();
    ferun::test::TempDirectory directory;

    // Version 0.9: one vertex per face corner, no indices, tangents computed.
    const std::filesystem::path triangle = copyMeshImport(directory, "Triangle0_9.xml");
    Mesh mesh(video, "Triangle", triangle);
    mesh.load();
    EXPECT_TRUE(mesh.isLoaded());
    EXPECT_EQ(attributeNames(mesh), (std::vector<std::string>{"vertexPosition 3", "vertexBoneWeights 4",
                                                              "vertexBoneIndices 4", "vertexTextureCoordinate 2",
                                                              "vertexNormal 3", "vertexTangent 4"}));
    ASSERT_EQ(mesh.getVertices().getData().size(), 3u * 20u);
    EXPECT_EQ(mesh.getIndices(), nullptr);
    EXPECT_EQ(vertexOf(mesh, 1, VertexLayout::position), (std::vector<float>{1, 0, 0}));
    // Texture coordinates are flipped: y 0.25 is stored as 0.75.
    EXPECT_EQ(vertexOf(mesh, 2, VertexLayout::textureCoordinate), (std::vector<float>{0, 0.75f}));
    EXPECT_EQ(vertexOf(mesh, 0, VertexLayout::boneWeights), (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(vertexOf(mesh, 1, VertexLayout::boneWeights), (std::vector<float>{0.5f, 0.5f, 0, 0}));
    EXPECT_EQ(vertexOf(mesh, 1, VertexLayout::boneIndices), (std::vector<float>{0, 1, 0, 0}));
    const std::vector<float> tangent = vertexOf(mesh, 0, VertexLayout::tangent);
    EXPECT_NEAR(tangent[0], 1.0f, 1e-5f);
    EXPECT_NEAR(tangent[1], 0.0f, 1e-5f);
    const Bones& bones = *mesh.getBones();
    ASSERT_EQ(bones.getNames(), (std::vector<std::string>{"Root", "Tip"}));
    EXPECT_EQ(bones.getNameMap().at("Tip"), 1u);
    // A quarter turn about z, x scaled by 2, at (0, 1, 0): row-vector rows are the turned axes.
    const ferun::core::Matrix& tip = bones.getTransformations()[1];
    EXPECT_NEAR(tip[1], 1.0f, 1e-6f);
    EXPECT_NEAR(tip[4], -2.0f, 1e-6f);
    EXPECT_NEAR(tip[0], 0.0f, 1e-6f);
    EXPECT_EQ(tip[13], 1.0f);
    const BoundingVolumes& volumes = *mesh.getBoundingVolumes();
    ASSERT_EQ(volumes.getOrientedBoundingBoxIndices().count("Body"), 1u);
    EXPECT_EQ(volumes.getOrientedBoundingBoxes()[volumes.getOrientedBoundingBoxIndices().at("Body")].height, 0.25f);
    EXPECT_EQ(volumes.getAxisAlignedBoundingBoxes().front().getMax(), Vector(1, 1, 0, 1));
    // Converted: the XML file is gone and the mesh names its MSH file, which reads back the same.
    EXPECT_FALSE(std::filesystem::exists(triangle));
    EXPECT_EQ(mesh.getPath(), directory / "Triangle0_9.msh");
    EXPECT_EQ(ferun::test::temporariesBeside(directory / "Triangle0_9.msh"), std::vector<std::string>());
    Mesh reloaded(video, "Triangle", directory / "Triangle0_9.msh");
    reloaded.load();
    EXPECT_EQ(reloaded.getVertices().getLayout(), mesh.getVertices().getLayout());
    EXPECT_EQ(reloaded.getVertices().getData(), mesh.getVertices().getData());
    EXPECT_EQ(reloaded.getBones()->getNames(), bones.getNames());
    EXPECT_TRUE(*reloaded.getBoundingVolumes() == volumes);

    // Version 1.0: whole arrays, indexed.
    const std::filesystem::path quad = copyMeshImport(directory, "Quad1_0.xml");
    Mesh indexed(video, "Quad", quad);
    indexed.load();
    EXPECT_EQ(attributeNames(indexed), (std::vector<std::string>{"vertexPosition 3", "vertexNormal 3"}));
    EXPECT_EQ(indexed.getVertices().getData().size(), 24u);
    ASSERT_NE(indexed.getIndices(), nullptr);
    EXPECT_EQ(indexed.getIndices()->getData(), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(indexed.getBones()->getNames(), std::vector<std::string>{"Root"});
    EXPECT_EQ(indexed.getBones()->getTransformations()[0][12], 0.5f);
    EXPECT_FALSE(std::filesystem::exists(quad));
    EXPECT_TRUE(std::filesystem::exists(directory / "Quad1_0.msh"));

    // A version this engine does not know reads nothing and keeps its file; so does an
    // upper-case extension, silently.
    for (const char* name : {"Future.xml", "Upper.XML"}) {
        SCOPED_TRACE(name);
        ferun::test::LogCapture log;
        writeFile(directory / name, "<mesh version=\"2.0\"><vertices>1 2 3</vertices></mesh>");
        Mesh future(video, "Future", directory / name);
        EXPECT_NO_THROW(future.load());
        EXPECT_TRUE(future.getVertices().getData().empty());
        EXPECT_TRUE(std::filesystem::exists(directory / name));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(directory / name).replace_extension(".msh")));
        EXPECT_EQ(log.contains("Unsupported XML version \"2.0\"."), std::string(name) == "Future.xml");
    }
}

TEST(MeshLoader, BrokenXMLMeshesAreRefusedWhole)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::Video& video = harness.getVideo();
    ferun::test::TempDirectory directory;
    const std::string corners = "<vertex x='0' y='0' z='0'/><vertex x='1' y='0' z='0'/><vertex x='0' y='1' z='0'/>";
    const std::string normals = "<normal x='0' y='0' z='1'/>";
    const auto face = [](const std::string& kind, std::initializer_list<const char*> ids) {
        std::string text;
        for (const char* id : ids) {
            text += "<" + kind + " id='" + id + "'/>";
        }
        return text;
    };
    struct Case {
        const char* name;
        std::string document;
        const char* reason;
    };
    const Case cases[] = {
        {"two corners", "<mesh>" + corners + "<face>" + face("vertex", {"0", "1"}) + "</face></mesh>",
         "Face in mesh \"Bad\" has too few positions. Only triangles are supported."},
        {"four normals", "<mesh>" + corners + normals + "<face>" + face("vertex", {"0", "1", "2"})
             + face("normal", {"0", "0", "0", "0"}) + "</face></mesh>",
         "Face in mesh \"Bad\" has too many normals. Only triangles are supported."},
        {"position beyond the list", "<mesh>" + corners + "<face>" + face("vertex", {"0", "1", "3"}) + "</face></mesh>",
         "is not one of the 3 there are."},
        {"negative normal", "<mesh>" + corners + normals + "<face>" + face("vertex", {"0", "1", "2"})
             + face("normal", {"0", "0", "-1"}) + "</face></mesh>",
         "is not one of the 1 there are."},
        {"coordinates without a list", "<mesh>" + corners + "<face>" + face("vertex", {"0", "1", "2"})
             + face("textureCoordinate", {"0", "0", "0"}) + "</face></mesh>",
         "is not one of the 0 there are."},
        {"normal of length 0", "<mesh><normal x='0' y='0' z='0'/></mesh>", "Normal has length 0."},
        {"five influences", "<mesh><boneWeights id='7'>" + std::string(5, ' ')
             + "<bone id='0' weight='0.2'/><bone id='0' weight='0.2'/><bone id='0' weight='0.2'/>"
               "<bone id='0' weight='0.2'/><bone id='0' weight='0.2'/></boneWeights></mesh>",
         "Vertex 7 has invalid number of bone weights."},
        {"influence of a missing bone", "<mesh><bone id='0' name='Root'/>" + corners
             + "<boneWeights id='0'><bone id='2' weight='1'/></boneWeights></mesh>",
         "Bone 2 is not one of the 1 there are."},
        {"bone number beyond the format", "<mesh><bone id='300' name='Far'/></mesh>", "Bone number 300"},
        {"bone without a name", "<mesh><bone id='0'/></mesh>", "No such node (<xmlattr>.name)"},
        {"position not a number", "<mesh><vertex x='a' y='0' z='0'/></mesh>", "a"},
        {"index beyond the vertices",
         "<mesh version='1.0'><vertexLayout>vertexPosition 3</vertexLayout><vertices>0 0 0 1 0 0 0 1 0</vertices>"
         "<indices>0 1 3</indices></mesh>",
         "Index 3 is beyond the mesh's 3 vertices."},
        {"attribute beyond the format", "<mesh version='1.0'><vertexLayout>vertexPosition 300</vertexLayout></mesh>",
         "more than 255"},
        {"no mesh", "<model/>", "No such node (mesh)"},
        {"not XML", "<mesh>", "Failed to load"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::filesystem::path path = directory / "Bad.xml";
        writeFile(path, test.document);
        Mesh mesh(video, "Bad", path);
        const std::string message = ferun::test::messageOf([&mesh] { mesh.load(); });
        EXPECT_NE(message.find("Failed to load \"" + path.string() + "\": "), std::string::npos) << message;
        EXPECT_NE(message.find(test.reason), std::string::npos) << message;
        EXPECT_FALSE(mesh.isLoaded());
        EXPECT_TRUE(mesh.getVertices().getData().empty());
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(directory / "Bad.msh"));
    }
}

TEST(MeshLoader, COLLADAMeshesLoadTheirSkinAndAreCheckedWhole)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::Video& video = harness.getVideo();
    ferun::test::TempDirectory directory;
    const std::filesystem::path path = copyMeshImport(directory, "Triangle.dae");
    const std::string document = readFile(path);
    {
        Mesh mesh(video, "Triangle", path);
        mesh.load();
        EXPECT_EQ(attributeNames(mesh), (std::vector<std::string>{"vertexPosition 3", "vertexBoneWeights 4",
                                                                  "vertexBoneIndices 4", "vertexTextureCoordinate 2",
                                                                  "vertexNormal 3", "vertexTangent 4"}));
        // The "count" 0 triangles add nothing; the trailing space of "p" no vertex.
        ASSERT_EQ(mesh.getVertices().getData().size(), 3u * 20u);
        EXPECT_EQ(mesh.getIndices(), nullptr);
        for (std::uint32_t vertex = 0; vertex < 3; ++vertex) {
            EXPECT_EQ(vertexOf(mesh, vertex, VertexLayout::boneWeights), (std::vector<float>{1, 0, 0, 0}));
            EXPECT_EQ(vertexOf(mesh, vertex, VertexLayout::boneIndices), (std::vector<float>{0, 0, 0, 0}));
        }
        // Coordinates as written, not flipped.
        EXPECT_EQ(vertexOf(mesh, 2, VertexLayout::textureCoordinate), (std::vector<float>{0, 1}));
        EXPECT_NEAR(vertexOf(mesh, 0, VertexLayout::tangent)[0], 1.0f, 1e-5f);
        EXPECT_EQ(mesh.getBones()->getNames(), std::vector<std::string>{"Root"});
        // Read on every load: nothing is converted.
        EXPECT_EQ(mesh.getPath(), path);
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(directory / "Triangle.msh"));
    }

    // Five influences of one vertex: the four heaviest stay, scaled to the whole weight.
    {
        std::string heavy = document;
        const auto replace = [&heavy](const std::string& from, const std::string& to) {
            heavy.replace(heavy.find(from), from.size(), to);
        };
        replace("<Name_array id=\"Armature_Triangle-skin-Joints-array\" count=\"1\">Root",
                "<Name_array id=\"Armature_Triangle-skin-Joints-array\" count=\"5\">Root A B C D");
        replace("count=\"1\">1</float_array>", "count=\"5\">0.1 0.4 0.2 0.2 0.1</float_array>");
        replace("<vcount>1 1 1</vcount>", "<vcount>5 1 1</vcount>");
        replace("<v>0 0 0 0 0 0</v>", "<v>0 0 1 1 2 2 3 3 4 4 0 1 0 1</v>");
        writeFile(directory / "Heavy.dae", heavy);
        ferun::test::LogCapture log;
        Mesh mesh(video, "Heavy", directory / "Heavy.dae");
        mesh.load();
        EXPECT_TRUE(log.contains("Skin vertex 0 has 5 influences; its four heaviest are kept.")) << log.getText();
        EXPECT_EQ(vertexOf(mesh, 0, VertexLayout::boneIndices), (std::vector<float>{1, 2, 3, 0}));
        const std::vector<float> weights = vertexOf(mesh, 0, VertexLayout::boneWeights);
        EXPECT_NEAR(weights[0] + weights[1] + weights[2] + weights[3], 1.0f, 1e-6f);
        EXPECT_NEAR(weights[0], 0.4f / 0.9f, 1e-6f);
    }

    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* reason;
    };
    const Case cases[] = {
        {"no skin", "<library_controllers>", "<library_other>", "No such node (COLLADA.library_controllers"},
        {"joint beyond the skin", "<v>0 0 0 0 0 0</v>", "<v>0 0 1 0 0 0</v>", "names joint 1 of 1"},
        {"weight beyond the list", "<v>0 0 0 0 0 0</v>", "<v>0 0 0 1 0 0</v>", "names weight 1 of 1"},
        {"position beyond the list", "<p>0 0 0 1 1 1 2 2 2 </p>", "<p>0 0 0 1 1 1 3 2 2</p>",
         "Position 3 has no skin vertex"},
        {"normal beyond the list", "<p>0 0 0 1 1 1 2 2 2 </p>", "<p>0 0 0 1 1 1 2 3 2</p>", "Normal 3 is not one"},
        {"coordinate beyond the list", "<p>0 0 0 1 1 1 2 2 2 </p>", "<p>0 0 0 1 1 1 2 2 3</p>",
         "Texture coordinate 3 is not one"},
        {"more names than joints", ">Root</Name_array>", ">Root Extra</Name_array>", "more joints than its count"},
        {"joints beyond the format", "count=\"1\">Root</Name_array>", "count=\"4000\">Root</Name_array>",
         "4000 joints"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string broken = document;
        ASSERT_NE(broken.find(test.from), std::string::npos);
        broken.replace(broken.find(test.from), std::strlen(test.from), test.to);
        if (std::string(test.name) == "no skin") {
            broken.replace(broken.find("</library_controllers>"), 22, "</library_other>");
        }
        writeFile(directory / "Bad.dae", broken);
        Mesh mesh(video, "Bad", directory / "Bad.dae");
        const std::string message = ferun::test::messageOf([&mesh] { mesh.load(); });
        EXPECT_NE(message.find("Failed to load"), std::string::npos) << message;
        EXPECT_NE(message.find(test.reason), std::string::npos) << message;
        EXPECT_TRUE(mesh.getVertices().getData().empty());
    }
}

// What the fuzz targets hold, on damaged copies of the samples: every copy either reads into a
// mesh whose numbers all pick what exists, or is refused with an exception.
TEST(MeshLoader, DamagedImportsAreReadWholeOrRefused)
{
    const std::filesystem::path imports = std::filesystem::path(FERUN_VIDEO_TEST_DATA) / ".." / "Imports";
    const std::string alphabet = "0123456789 -.e<>/=\"x";
    std::mt19937 random(7);
    for (const char* name : {"Triangle0_9.xml", "Quad1_0.xml", "Triangle.dae"}) {
        SCOPED_TRACE(name);
        const std::string original = readFile(imports / name);
        int read = 0;
        for (int round = 0; round < 1500; ++round) {
            std::string text = original;
            for (int change = 0; change < 1 + round % 3; ++change) {
                const std::size_t at = random() % text.size();
                if (random() % 8 == 0) {
                    text.resize(at);
                    break;
                }
                text[at] = alphabet[random() % alphabet.size()];
            }
            MeshLoader::Content content;
            std::vector<std::string> warnings;
            try {
                boost::property_tree::ptree document;
                ferun::core::readXMLText(text, document);
                if (std::string(name) == "Triangle.dae") {
                    MeshLoader::loadCOLLADA(document, content, warnings);
                } else if (std::string(name) == "Quad1_0.xml") {
                    MeshLoader::loadXML_1_0(document.get_child("mesh"), content);
                } else {
                    MeshLoader::loadXML_0_9(document.get_child("mesh"), "Damaged", content);
                }
            } catch (const std::exception&) {
                continue;
            }
            ++read;
            const std::uint32_t stride = content.layout.getSize();
            const std::size_t vertexCount = stride == 0 ? 0 : content.vertices.size() / stride;
            for (std::uint32_t index : content.indices) {
                ASSERT_LT(index, vertexCount);
            }
            Packet packet;
            ASSERT_EQ(MeshLoader::writeMSH(content.bones.get(), content.boundingVolumes.get(), content.layout,
                                           content.vertices, content.indexed ? &content.indices : nullptr, packet),
                      "");
        }
        EXPECT_GT(read, 0);
    }
}

TEST(MeshLoader, ManagerTakesXMLMeshesAndConvertsThemButNoCOLLADA)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::test::TempDirectory directory;
    std::filesystem::create_directories(directory / "Props");
    std::filesystem::rename(copyMeshImport(directory, "Quad1_0.xml"), directory / "Props/Quad.xml");
    std::filesystem::rename(copyMeshImport(directory, "Triangle.dae"), directory / "Props/Triangle.dae");
    ferun::video::MeshManager manager(harness.getVideo());
    manager.addDirectory(directory.getPath());
    manager.loadAll(2);
    EXPECT_EQ(manager.get("Props/Quad", false).getVertices().getData().size(), 24u);
    EXPECT_TRUE(std::filesystem::exists(directory / "Props/Quad.msh"));
    EXPECT_FALSE(std::filesystem::exists(directory / "Props/Quad.xml"));
    // COLLADA files are read only for meshes given their path in code.
    EXPECT_EQ(manager.find("Props/Triangle"), nullptr);
}
