#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Distribution.h"

#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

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
