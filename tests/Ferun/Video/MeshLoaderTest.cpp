#include "Ferun/Video/MeshLoader.h"

#include "Ferun/Core/Packet.h"
#include "Ferun/Video/Mesh.h"

#include "Support/TempDirectory.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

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
void fill(Mesh& mesh)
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
        fill(skinned);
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
        fill(mesh);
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

TEST(MeshLoader, SavingKeepsTheSourceUntilTheNewFileIsWritten)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::Video& video = harness.getVideo();
    ferun::test::TempDirectory directory;

    // Converted: the ".msh" file replaces the source, and the mesh names it.
    writeFile(directory / "Tree.xml", "<mesh/>");
    Mesh tree(video, "Tree", directory / "Tree.xml");
    fill(tree);
    tree.save();
    EXPECT_FALSE(std::filesystem::exists(directory / "Tree.xml"));
    EXPECT_EQ(tree.getPath(), directory / "Tree.msh");
    EXPECT_EQ(readFile(directory / "Tree.msh"), bytesOf(tree));

    // The ".msh" name is taken by a folder: the write fails, the source stays.
    writeFile(directory / "Rock.xml", "<mesh/>");
    std::filesystem::create_directories(directory / "Rock.msh/inside");
    Mesh rock(video, "Rock", directory / "Rock.xml");
    fill(rock);
    {
        ferun::test::LogCapture log;
        rock.save();
        EXPECT_TRUE(log.contains("Rock.msh\": Could not write the mesh file")) << log.getText();
    }
    EXPECT_TRUE(std::filesystem::exists(directory / "Rock.xml"));
    EXPECT_EQ(rock.getPath(), directory / "Rock.xml");
    EXPECT_FALSE(std::filesystem::exists(directory / "Rock.msh.tmp"));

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
