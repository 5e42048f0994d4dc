#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/ModDirectory.h"

#include "Support/ArgumentRecord.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>

using ferun::distribution::Distribution;

namespace {

std::string languageFor(std::vector<std::string> arguments)
{
    ferun::test::TempDocuments documents;
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv{program.data()};
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    ferun::core::CoreParameters parameters;
    parameters.argc = static_cast<int>(argv.size() - 1);
    parameters.argv = argv.data();
    parameters.executableName = "Brennix";
    parameters.projectName = "Brennix";
    parameters.startCrashReporter = false;
    ferun::core::Core core(parameters);
    return Distribution(&core).getLanguage();
}

} // namespace

TEST(Distribution, LanguageFromTheLauncherArgument)
{
    EXPECT_EQ(languageFor({}), "English");
    EXPECT_EQ(languageFor({"-epiclocale=en"}), "English");
    EXPECT_EQ(languageFor({"-epiclocale="}), "English");
    EXPECT_EQ(languageFor({"-epiclocale=de"}), "German");
    EXPECT_EQ(languageFor({"-epiclocale=zh-Hans"}), "SimplifiedChinese");
    EXPECT_EQ(languageFor({"-epiclocale=zh-Hant"}), "SimplifiedChinese");
    EXPECT_EQ(languageFor({"-epiclocale=tlh"}), "Tlh");
    EXPECT_EQ(Distribution(nullptr).getLanguage(), "English");
    EXPECT_EQ(Distribution(nullptr).getUserName(), "");
}

// Both platforms' codes, matched exactly; the store platform's lower-case names of languages
// the table does not hold become game languages by their first letter.
TEST(Distribution, PlatformLanguageCodesGiveGameLanguages)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "English"},           {"en", "English"},         {"en-US", "English"},
        {"english", "English"},    {"EN", "EN"},              {"en-GB", "En-GB"},
        {"ar", "Arabic"},          {"fr", "French"},          {"french", "French"},
        {"de", "German"},          {"german", "German"},      {"it", "Italian"},
        {"ja", "Japanese"},        {"japanese", "Japanese"},  {"ko", "Korean"},
        {"koreana", "Korean"},     {"pl", "Polish"},          {"polish", "Polish"},
        {"pt", "Portuguese"},      {"pt-BR", "Portuguese"},   {"pt-BZ", "Portuguese"},
        {"brazilian", "Portuguese"}, {"ru", "Russian"},       {"es", "Spanish"},
        {"es-ES", "Spanish"},      {"es-MX", "Spanish"},      {"latam", "Spanish"},
        {"th", "Thai"},            {"tr", "Turkish"},         {"schinese", "SimplifiedChinese"},
        {"zh-CN", "SimplifiedChinese"}, {"zh-Hans", "SimplifiedChinese"}, {"tchinese", "SimplifiedChinese"},
        {"zh-Hant", "SimplifiedChinese"}, {"zh-hant", "Zh-hant"}, {"\xc3\xa9", "\xc3\xa9"},
    };
    for (const auto& [code, language] : cases) {
        EXPECT_EQ(Distribution::getGameLanguage(code), language) << code;
    }
}

TEST(Distribution, InstalledModsAreTheFoldersOfTheModsFolder)
{
    ferun::test::TempDirectory mods;
    std::filesystem::create_directories(mods / "A");
    std::filesystem::create_directories(mods / "B");
    ferun::test::writeFile(mods / "notes.txt", "not a mod");
    Distribution distribution(nullptr);
    distribution.setModsFolder(mods.getPath());
    ferun::test::LogCapture capture;
    testing::internal::CaptureStdout();
    const auto installed = distribution.getInstalledMods();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(installed.size(), 2u);
    EXPECT_TRUE(capture.contains("Found 2 installed mods."));

    // A missing folder is no mod; an unreadable one is reported.
    distribution.setModsFolder(mods / "missing");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(distribution.getInstalledMods().empty());
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(capture.contains("Found 0 installed mods."));
}

TEST(Distribution, LocalModRecordsAndTheirPreviews)
{
    ferun::test::TempDirectory mods;
    for (const char* name : {"Both", "JPEG", "None"}) {
        std::filesystem::create_directories(mods / name);
    }
    ferun::test::writeFile(mods / "Both" / "Preview.png", "png");
    ferun::test::writeFile(mods / "Both" / "Preview.jpg", "jpg");
    ferun::test::writeFile(mods / "JPEG" / "Preview.jpg", "jpg");
    // A folder named like the picture is no picture of the other kind.
    std::filesystem::create_directories(mods / "None" / "Preview.txt");
    Distribution distribution(nullptr);
    distribution.setModsFolder(mods.getPath());
    testing::internal::CaptureStdout();
    auto installed = distribution.getInstalledMods();
    testing::internal::GetCapturedStdout();
    std::sort(installed.begin(), installed.end(), [](const auto& a, const auto& b) { return a->title < b->title; });
    ASSERT_EQ(installed.size(), 3u);
    const std::vector<std::pair<std::string, std::filesystem::path>> previews = {
        {"Both", mods / "Both" / "Preview.png"},
        {"JPEG", mods / "JPEG" / "Preview.jpg"},
        {"None", {}},
    };
    for (std::size_t index = 0; index < previews.size(); ++index) {
        const ferun::distribution::InstalledMod& mod = *installed[index];
        EXPECT_EQ(mod.title, previews[index].first);
        EXPECT_EQ(mod.directory, mods / previews[index].first);
        EXPECT_EQ(mod.getPreviewImage(), previews[index].second) << mod.title;
        EXPECT_TRUE(mod.local);
        EXPECT_EQ(mod.steamMod, nullptr);
        EXPECT_EQ(mod.description, "");
        EXPECT_EQ(mod.changeNote, "");
    }
}

// The folder is the user's and anything can lie in it: links lead only to folders inside it,
// and a huge folder lists a bounded number of mods.
TEST(Distribution, HostileModsFolders)
{
    ferun::test::TempDirectory root;
    const std::filesystem::path mods = root / "Mods";
    std::filesystem::create_directories(mods / "Real");
    std::filesystem::create_directories(root / "Outside");
    std::filesystem::create_directory_symlink(root / "Outside", mods / "LinkOut");
    std::filesystem::create_directory_symlink("Real", mods / "LinkIn");
    std::filesystem::create_directory_symlink("..", mods / "Up");
    std::filesystem::create_directory_symlink(mods, mods / "Self");
    std::filesystem::create_symlink(mods / "missing", mods / "Dangling");
    Distribution distribution(nullptr);
    distribution.setModsFolder(mods);
    ferun::test::LogCapture capture;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto installed = distribution.getInstalledMods();
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    std::vector<std::string> titles;
    for (const auto& mod : installed) {
        titles.push_back(mod->title);
    }
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"LinkIn", "Real"}));
    for (const char* name : {"LinkOut", "Up", "Self", "Dangling"}) {
        EXPECT_TRUE(capture.contains("Skipped mod \"" + (mods / name).string() + "\": it links out of the mods folder."))
            << name;
    }

    // The mods folder given as a file lists nothing and says nothing.
    ferun::test::writeFile(root / "file", "x");
    distribution.setModsFolder(root / "file");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(distribution.getInstalledMods().empty());
    testing::internal::GetCapturedStdout();

    // 10,000 entries: the files are passed over, the folders listed up to the bound. (Few
    // folders: removing them is what costs a file system the time.)
    ferun::test::TempDirectory many;
    for (int index = 0; index < 10000; ++index) {
        const std::filesystem::path entry = many / std::to_string(index);
        if (index % 8 == 0) {
            std::filesystem::create_directory(entry);
        } else {
            ferun::test::writeFile(entry, "");
        }
    }
    distribution.setModsFolder(many.getPath());
    testing::internal::CaptureStdout();
    EXPECT_EQ(distribution.getInstalledMods().size(), 1250u);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(capture.contains("Found 1250 installed mods."));
    EXPECT_FALSE(capture.contains("the others are skipped"));
    // A bound below the folders' count (the game's is far above any real folder).
    distribution.getModDirectory().setMaxMods(1000);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(distribution.getInstalledMods().size(), 1000u);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(capture.contains("The mods folder holds more than 1000 mods; the others are skipped."));
    EXPECT_TRUE(capture.contains("Found 1000 installed mods."));
}

// The desktop's opener gets the folder as its one argument: no shell reads the name.
TEST(Distribution, OpeningAModFolderStartsTheOpenerWithThePath)
{
    ferun::test::TempDirectory opener;
    std::filesystem::create_symlink(ferun::test::getArgumentRecorderPath(), opener / "xdg-open");
    ferun::test::ScopedEnvironment path("PATH", opener.getPath().string());
    const std::filesystem::path folder = std::filesystem::canonical(opener.getPath()) / "My \"mod\"; $(id) 'x'";
    std::filesystem::create_directories(folder);
    const auto record = opener / "record.txt";
    ferun::test::ScopedEnvironment recordPath("FERUN_ARGUMENT_RECORD", record.string());
    ferun::distribution::InstalledMod mod(folder);
    mod.openDirectory();
    const auto lines = ferun::test::waitForArgumentRecord(record);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], folder.string());
}
