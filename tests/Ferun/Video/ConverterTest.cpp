#include "Ferun/Video/Converter.h"

#include "Ferun/Core/CRC32.h"
#include "Ferun/Video/ShaderConverter.h"
#include "Ferun/Video/TextureConverter.h"

#include "Support/ArgumentRecord.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"
#include "Support/TestCore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>

using ferun::test::LogCapture;
using ferun::test::readFile;
using ferun::test::writeFile;
using ferun::video::ShaderConverter;
using ferun::video::TextureConverter;
namespace fs = std::filesystem;

namespace {

const std::string shaderSource = "../../Resources/Data/Video/Shaders/";
const std::string textureSource = "../../Resources/Data/Video/Textures/";
// Quotes, a command substitution and a command separator: only a shell would act on them.
const std::string oddName = "Odd \"name\" $(touch injected); x";

std::uint32_t crcOf(const fs::path& path)
{
    ferun::core::CRC32 crc;
    crc.processFile(path);
    return crc.value();
}

void appendUnsigned(std::string& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// A 4x4 DXT1 texture of one block: what the compressor's stand-in writes.
std::string smallDDS()
{
    std::string bytes = "DDS ";
    appendUnsigned(bytes, 124);
    appendUnsigned(bytes, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000);
    appendUnsigned(bytes, 4);
    appendUnsigned(bytes, 4);
    appendUnsigned(bytes, 8);
    appendUnsigned(bytes, 0);
    appendUnsigned(bytes, 1);
    for (int reserved = 0; reserved < 11; ++reserved) {
        appendUnsigned(bytes, 0);
    }
    appendUnsigned(bytes, 32);
    appendUnsigned(bytes, 0x4);
    bytes += "DXT1";
    for (int field = 0; field < 5; ++field) {
        appendUnsigned(bytes, 0);
    }
    appendUnsigned(bytes, 0x1000);
    for (int field = 0; field < 4; ++field) {
        appendUnsigned(bytes, 0);
    }
    return bytes + std::string(8, '\x55');
}

// The development layout the converters expect around the working directory "Game/Bin":
// "../../Resources" holds the sources and the compressor, "../../Data" the compiled files.
class Conversion : public testing::Test {
protected:
    Conversion() : previous(fs::current_path())
    {
        fs::create_directories(root / "Game/Bin");
        fs::create_directories(root / "Resources/Data/Video/Shaders");
        fs::create_directories(root / "Resources/Data/Video/Textures");
        fs::current_path(root / "Game/Bin");
    }
    ~Conversion() override { fs::current_path(previous); }

    static fs::path testData(const std::string& name) { return fs::path(FERUN_VIDEO_TEST_DATA) / name; }
    fs::path shaders() const { return root / "Data/Video/Shaders"; }
    fs::path textures() const { return root / "Data/Video/Textures"; }
    fs::path sources(const std::string& kind) const { return root / "Resources/Data/Video" / kind; }

    void installCompressor() const
    {
        const fs::path tool = root / "Resources/Crunch/Windows/crunch.exe";
        fs::create_directories(tool.parent_path());
        fs::copy_file(testData("../Imports/CompressorStandIn.sh"), tool);
        writeFile(tool.parent_path() / "Small.dds", smallDDS());
    }

    // Each run of the stand-in: its arguments, by the source after "-file".
    std::map<std::string, std::vector<std::string>> compressorRuns() const
    {
        std::map<std::string, std::vector<std::string>> runs;
        std::istringstream lines(readFile(root / "Resources/Crunch/Windows/Arguments.txt"));
        std::vector<std::string> run;
        for (std::string line; std::getline(lines, line);) {
            if (line != "--") {
                run.push_back(line);
                continue;
            }
            const auto file = std::find(run.begin(), run.end(), "-file");
            if (file != run.end() && file + 1 != run.end()) {
                runs[*(file + 1)] = run;
            }
            run.clear();
        }
        return runs;
    }

    ferun::test::TestCore core;
    ferun::test::TempDirectory root;
    fs::path previous;
};

} // namespace

TEST_F(Conversion, ShadersCompileWithTheRealCompilerAndFollowTheirSources)
{
    fs::copy(testData("ShaderSources"), sources("Shaders"), fs::copy_options::recursive);
    fs::copy_file(sources("Shaders") / "Vertex/Plain.vert", sources("Shaders") / "Vertex" / (oddName + ".vert"));
    writeFile(sources("Shaders") / "Fragment/Broken.frag", "not a shader\n");
    writeFile(sources("Shaders") / "Fragment/Upper.FRAG", "not a source of ours\n");
    // Compiled files without a source go, and folders left empty with them; others stay.
    writeFile(shaders() / "Vertex/Gone.spv", "old");
    writeFile(shaders() / "Old/Deeper/Gone.vert", "old");
    writeFile(shaders() / "Notes.SPV", "not ours");
    const std::vector<std::string> compiled = {"Vertex/Plain", "Vertex/Transformed", "Vertex/" + oddName,
                                               "Fragment/Colored", "Fragment/Textured", "Fragment/TwoTextures"};
    {
        LogCapture log;
        ShaderConverter converter;
        converter.convert(shaderSource, shaders());
        for (const std::string& name : compiled) {
            SCOPED_TRACE(name);
            // The SPIR-V magic number, little-endian.
            EXPECT_EQ(readFile(shaders() / (name + ".spv")).substr(0, 4), std::string("\x03\x02\x23\x07", 4));
        }
        EXPECT_TRUE(log.contains("Converting \"" + shaderSource + "\" to \"" + shaders().string() + "\" ..."));
        EXPECT_TRUE(log.contains("Removing \"" + (shaders() / "Vertex/Gone.spv").string() + "\"."));
        EXPECT_TRUE(log.contains("Error converting \"" + shaderSource + "Fragment/Broken.frag\" to \""
                                 + (shaders() / "Fragment/Broken.spv").string() + "\"."))
            << log.getText();
        EXPECT_FALSE(fs::exists(shaders() / "Vertex/Gone.spv"));
        EXPECT_FALSE(fs::exists(shaders() / "Old"));
        EXPECT_TRUE(fs::exists(shaders() / "Notes.SPV"));
        EXPECT_FALSE(fs::exists(shaders() / "Fragment/Upper.spv"));
        EXPECT_FALSE(fs::exists("injected"));
    }
    // One line per converted source, in path order, keyed as the walk named it.
    std::string expected;
    for (const char* name : {"Fragment/Colored.frag", "Fragment/Textured.frag", "Fragment/TwoTextures.frag"}) {
        expected += shaderSource + name + ": " + std::to_string(crcOf(sources("Shaders") / name)) + "\n";
    }
    for (const std::string& name : std::vector<std::string>{"Vertex/" + oddName + ".vert", "Vertex/Plain.vert",
                                                            "Vertex/Transformed.vert"}) {
        expected += shaderSource + name + ": " + std::to_string(crcOf(sources("Shaders") / name)) + "\n";
    }
    EXPECT_EQ(readFile(sources("Shaders") / "Checksums.txt"), expected);

    // Up to date: nothing is compiled again but the failed source.
    const fs::path plain = sources("Shaders") / "Vertex/Plain.vert";
    const fs::path plainTarget = shaders() / "Vertex/Plain.spv";
    {
        LogCapture log;
        ShaderConverter().convert(shaderSource, shaders());
        EXPECT_FALSE(log.contains("Converting \"" + shaderSource + "Vertex")) << log.getText();
        EXPECT_TRUE(log.contains("Converting \"" + shaderSource + "Fragment/Broken.frag\""));
    }
    // Touched, not changed: the target takes the source's time instead of a compilation.
    fs::last_write_time(plain, fs::last_write_time(plainTarget) + std::chrono::seconds(10));
    {
        LogCapture log;
        ShaderConverter().convert(shaderSource, shaders());
        EXPECT_FALSE(log.contains("Plain.vert\" changed.")) << log.getText();
        EXPECT_EQ(fs::last_write_time(plainTarget), fs::last_write_time(plain));
    }
    // Changed: compiled again, and the cache follows.
    writeFile(plain, readFile(plain) + "\n// A comment changes the bytes.\n");
    fs::last_write_time(plain, fs::last_write_time(plainTarget) + std::chrono::seconds(20));
    fs::remove(sources("Shaders") / "Fragment/Colored.frag");
    {
        LogCapture log;
        ShaderConverter().convert(shaderSource, shaders());
        EXPECT_TRUE(log.contains("\"" + shaderSource + "Vertex/Plain.vert\" changed.")) << log.getText();
        EXPECT_TRUE(log.contains("Converting \"" + shaderSource + "Vertex/Plain.vert\" to \"" + plainTarget.string()
                                 + "\" ..."));
        EXPECT_FALSE(fs::exists(shaders() / "Fragment/Colored.spv"));
    }
    const std::string cache = readFile(sources("Shaders") / "Checksums.txt");
    EXPECT_NE(cache.find(shaderSource + "Vertex/Plain.vert: " + std::to_string(crcOf(plain)) + "\n"),
              std::string::npos);
    EXPECT_EQ(cache.find("Colored.frag"), std::string::npos);
}

TEST_F(Conversion, TexturesGoToTheCompressorWithTheirFormat)
{
    installCompressor();
    const fs::path png = testData("Textures");
    for (const char* name : {"RGB", "RGBA", "Indexed", "GreyAlpha", "Deep", "Huge"}) {
        fs::copy_file(png / (std::string(name) + ".png"), sources("Textures") / (std::string(name) + ".png"));
    }
    fs::create_directories(sources("Textures") / "Walls");
    for (const std::string& name :
         std::vector<std::string>{"Walls/StoneNormal", "Walls/StoneSwizzledNormal", "Walls/stonenormal", oddName, "Kept",
                                  "Both"}) {
        fs::copy_file(png / "RGB.png", sources("Textures") / (name + ".png"));
    }
    // A PNG at the destination stays a PNG; a texture without a source goes in both forms.
    fs::create_directories(textures());
    fs::copy_file(png / "RGBA.png", textures() / "Kept.png");
    fs::last_write_time(sources("Textures") / "Kept.png", fs::last_write_time(textures() / "Kept.png")
                                                              + std::chrono::seconds(10));
    writeFile(textures() / "Both.png", readFile(png / "RGB.png"));
    writeFile(textures() / "Both.dds", "old");
    writeFile(textures() / "Removed.png", "old");
    writeFile(textures() / "Removed.dds", "old");
    // A damaged cache costs a conversion, never the start.
    writeFile(sources("Textures") / "Checksums.txt", textureSource + "RGB.png: 12x\n" + textureSource + "RGBA.png: 5\n");
    {
        ferun::test::ScopedEnvironment failing("COMPRESSOR_EXIT_CODE", "0");
        LogCapture log;
        TextureConverter converter;
        ASSERT_TRUE(converter.isToolAvailable());
        converter.convert(textureSource, textures());
        EXPECT_TRUE(log.contains("Dropping the line of \"" + textureSource + "RGB.png\", whose checksum \"12x\" is not a number."))
            << log.getText();
        EXPECT_TRUE(log.contains("PNG exists at destination, overwriting ..."));
        EXPECT_TRUE(log.contains("Converting \"" + textureSource + "RGB.png\" (2.000000x1.000000@24bpp) to \""
                                 + (textures() / "RGB.dds").string() + "\" ..."))
            << log.getText();
    }
    const std::map<std::string, std::vector<std::string>> runs = compressorRuns();
    // The stand-in ran from the compressor's place; a script sees the arguments after the program's.
    ASSERT_EQ(runs.count(textureSource + "RGB.png"), 1u);
    EXPECT_EQ(runs.at(textureSource + "RGB.png"),
              (std::vector<std::string>{"-noprogress", "-fileformat", "dds", "-dxt1", "-dxtQuality", "normal",
                                        "-file", textureSource + "RGB.png", "-out", (textures() / "RGB.dds").string()}));
    struct Format {
        std::string name;
        std::vector<std::string> options;
    };
    const Format formats[] = {
        {"RGBA", {"-dxt5"}},
        {"Indexed", {"-dxt5"}},
        {"GreyAlpha", {"-dxt1"}},
        {"Deep", {"-dxt5"}},
        {"Walls/StoneNormal", {"-dxt1", "-renormalize"}},
        {"Walls/StoneSwizzledNormal", {"-dxt5_agbr", "-renormalize"}},
        {"Walls/stonenormal", {"-dxt1"}},
        {oddName, {"-dxt1"}},
    };
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        const auto run = runs.find(textureSource + format.name + ".png");
        ASSERT_NE(run, runs.end());
        const std::vector<std::string>& arguments = run->second;
        ASSERT_EQ(arguments.size(), 9u + format.options.size());
        EXPECT_EQ(std::vector<std::string>(arguments.begin() + 3, arguments.begin() + 3 + long(format.options.size())),
                  format.options);
        // Passed as named: the stand-in received the very path and wrote there.
        EXPECT_EQ(arguments.back(), (textures() / (format.name + ".dds")).string());
        EXPECT_EQ(readFile(textures() / (format.name + ".dds")), smallDDS());
    }
    EXPECT_FALSE(fs::exists("injected"));
    EXPECT_FALSE(fs::exists(sources("Textures") / "injected"));
    // An image whose header is refused is skipped; a PNG at the destination is copied over,
    // never compressed; a source's two forms stay; stale ones go.
    EXPECT_EQ(runs.count(textureSource + "Huge.png"), 0u);
    EXPECT_EQ(runs.count(textureSource + "Kept.png"), 0u);
    EXPECT_EQ(readFile(textures() / "Kept.png"), readFile(png / "RGB.png"));
    EXPECT_FALSE(fs::exists(textures() / "Kept.dds"));
    EXPECT_TRUE(fs::exists(textures() / "Both.png"));
    EXPECT_TRUE(fs::exists(textures() / "Both.dds"));
    EXPECT_FALSE(fs::exists(textures() / "Removed.png"));
    EXPECT_FALSE(fs::exists(textures() / "Removed.dds"));
    EXPECT_NE(readFile(sources("Textures") / "Checksums.txt").find(textureSource + "RGB.png: "), std::string::npos);

    // A compressor that fails: a warning, no checksum, and the next run tries again, even
    // though the failed run left a file at the target.
    writeFile(sources("Textures") / "Failing.png", readFile(png / "RGBA.png"));
    {
        ferun::test::ScopedEnvironment failing("COMPRESSOR_EXIT_CODE", "3");
        LogCapture log;
        TextureConverter().convert(textureSource, textures());
        EXPECT_TRUE(log.contains("Error converting \"" + textureSource + "Failing.png\" to \""
                                 + (textures() / "Failing.dds").string() + "\"."))
            << log.getText();
    }
    const std::string crcLine = textureSource + "Failing.png: " + std::to_string(crcOf(sources("Textures") / "Failing.png"));
    EXPECT_EQ(readFile(sources("Textures") / "Checksums.txt").find(crcLine), std::string::npos);
    {
        LogCapture log;
        TextureConverter().convert(textureSource, textures());
        EXPECT_TRUE(log.contains("Converting \"" + textureSource + "Failing.png\"")) << log.getText();
        EXPECT_FALSE(log.contains("Converting \"" + textureSource + "RGB.png\""));
    }
    EXPECT_NE(readFile(sources("Textures") / "Checksums.txt").find(crcLine), std::string::npos);
}

TEST_F(Conversion, MissingToolsOrSourcesConvertNothing)
{
    // The compiler is looked up on PATH without a shell: an executable file of its name counts.
    const fs::path bin = root / "Tools";
    writeFile(bin / "glslangValidator", "#!/bin/sh\nexit 0\n");
    {
        ferun::test::ScopedEnvironment path("PATH", bin.string());
        EXPECT_FALSE(ShaderConverter().isToolAvailable());
        fs::permissions(bin / "glslangValidator", fs::perms::owner_exec, fs::perm_options::add);
        EXPECT_TRUE(ShaderConverter().isToolAvailable());
    }
    {
        ferun::test::ScopedEnvironment path("PATH", (root / "Empty").string() + ":" + (root / "Nothing").string());
        writeFile(sources("Shaders") / "Vertex/Plain.vert", readFile(testData("ShaderSources/Vertex/Plain.vert")));
        LogCapture log;
        ShaderConverter().convert(shaderSource, shaders());
        EXPECT_FALSE(fs::exists(sources("Shaders") / "Checksums.txt"));
        EXPECT_FALSE(log.contains("Converting"));
    }
    // The compressor is not installed here.
    EXPECT_FALSE(TextureConverter().isToolAvailable());
    fs::copy_file(testData("Textures/RGB.png"), sources("Textures") / "RGB.png");
    TextureConverter().convert(textureSource, textures());
    EXPECT_FALSE(fs::exists(sources("Textures") / "Checksums.txt"));
    // Without a source tree nothing happens either, silently.
    installCompressor();
    LogCapture log;
    TextureConverter().convert("../../Resources/Data/Video/Nothing/", textures());
    EXPECT_FALSE(log.contains("Converting"));
    EXPECT_TRUE(ferun::video::Converter::fileNameEndsWith("a/StoneNormal.png", "Normal.png"));
    EXPECT_TRUE(ferun::video::Converter::fileNameEndsWith("a/b.png", ""));
    EXPECT_FALSE(ferun::video::Converter::fileNameEndsWith("Normal.png/b.png", "Normal.png"));
}
