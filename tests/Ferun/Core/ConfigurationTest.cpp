#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"

#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string_view>
#include <thread>

using ferun::core::Configuration;
using ferun::test::readFile;
using ferun::test::writeFile;

TEST(Configuration, ListsCompareWholeEntries)
{
    struct Case {
        const char* operation;
        const char* before; // null: the key is missing
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        {"add", nullptr, "Foo", "Foo"},
        {"add", "", "Foo", "Foo"},
        {"add", "Foo", "Foo", "Foo"},
        {"add", "abc", "ab", "abc,ab"},
        {"add", "FooBar,Baz", "Foo", "FooBar,Baz,Foo"},
        {"add", "a", "x,y", "a,\"x,y\""},
        {"add", "a,\"x,y\"", "x,y", "a,\"x,y\""},
        {"add", "a", "say \"hi\"", "a,say \\\"hi\\\""},
        {"remove", "FooBar,Baz", "Foo", "FooBar,Baz"},
        {"remove", "Foo,FooBar", "Foo", "FooBar"},
        {"remove", "FooBar,Foo", "Foo", "FooBar"},
        {"remove", "Foo", "Foo", ""},
        {"remove", "A,B,C", "A", "B,C"},
        {"remove", "A,B,C", "B", "A,C"},
        {"remove", "A,B,C", "C", "A,B"},
        {"remove", "A,\"x,y\",C", "x,y", "A,C"},
        {"remove", "A,\"x,y\",C", "y", "A,\"x,y\",C"},
        {"remove", "A,\"x,y\",C", "x", "A,\"x,y\",C"},
        {"remove", nullptr, "A", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.value + " to " + (c.before ? c.before : "(missing)"));
        Configuration configuration(nullptr, "configuration");
        configuration.set("Other", "before");
        if (c.before != nullptr) {
            configuration.set("Mods/Installed", c.before);
        }
        if (std::string(c.operation) == "add") {
            configuration.addToList("Mods/Installed", c.value);
        } else {
            configuration.removeFromList("Mods/Installed", c.value);
        }
        const std::string* stored = configuration.find("Mods/Installed");
        if (c.after == nullptr) {
            EXPECT_EQ(stored, nullptr);
        } else {
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(*stored, c.after);
        }
    }

    Configuration configuration(nullptr, "configuration");
    configuration.set("Mods/Installed", "FooBar,\"x,y\",say \\\"hi\\\"");
    EXPECT_EQ(configuration.findInList("Mods/Installed", "Foo"), nullptr);
    EXPECT_EQ(configuration.findInList("Mods/Installed", "Bar"), nullptr);
    EXPECT_EQ(configuration.findInList("Mods/Installed", "x"), nullptr);
    EXPECT_EQ(configuration.findInList("Mods/Missing", "x"), nullptr);
    EXPECT_EQ(configuration.findInList("Mods/Installed", "FooBar"), configuration.find("Mods/Installed"));
    EXPECT_EQ(configuration.findInList("Mods/Installed", "x,y"), configuration.find("Mods/Installed"));
    EXPECT_EQ(configuration.findInList("Mods/Installed", "say \"hi\""), configuration.find("Mods/Installed"));
}

TEST(Configuration, SavesAndLoadsThroughItsFolder)
{
    ferun::test::TempDirectory directory;
    const auto folder = directory / "Documents" / "Brennix" / "Configuration";
    {
        Configuration configuration(nullptr, "configuration");
        configuration.setDirectory(folder);
        configuration.setFileName("Brennix.xml");
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        configuration.load();
        EXPECT_TRUE(configuration.getAll().empty());
        configuration.set("General/Language", "en");
        configuration.setBool("General/Fullscreen", true);
        configuration.addToList("Mods/Installed", "Foo");
        configuration.addToList("Mods/Installed", "Bar,Baz");
        configuration.save();
    }
    EXPECT_EQ(readFile(folder / "Brennix.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                "<configuration>\n"
                                                "\t<entry name=\"General/Fullscreen\" value=\"1\"/>\n"
                                                "\t<entry name=\"General/Language\" value=\"en\"/>\n"
                                                "\t<entry name=\"Mods/Installed\" value=\"Foo,&quot;Bar,Baz&quot;\"/>\n"
                                                "</configuration>\n");
    EXPECT_EQ(ferun::test::temporariesBeside(folder / "Brennix.xml"), std::vector<std::string>());

    Configuration configuration(nullptr, "configuration");
    configuration.set("General/Language", "de");
    configuration.setDirectory(folder);
    configuration.setFileName("Brennix.xml");
    configuration.load();
    EXPECT_EQ(configuration.get("General/Language"), "de");
    EXPECT_TRUE(configuration.getBool("General/Fullscreen"));
    EXPECT_NE(configuration.findInList("Mods/Installed", "Bar,Baz"), nullptr);

    // A save over an existing file replaces it whole.
    configuration.removeFromList("Mods/Installed", "Foo");
    configuration.save();
    Configuration reread(nullptr, "configuration");
    reread.setDirectory(folder);
    reread.setFileName("Brennix.xml");
    reread.load();
    EXPECT_EQ(reread.get("Mods/Installed"), "\"Bar,Baz\"");
    EXPECT_EQ(reread.get("General/Language"), "de");
}

TEST(Configuration, FolderFailuresAreLogged)
{
    ferun::test::TempDirectory directory;
    writeFile(directory / "file", "not a folder");
    ferun::test::LogCapture capture;
    Configuration configuration(nullptr, "configuration");
    configuration.setDirectory(directory / "file" / "Configuration");
    configuration.setFileName("Brennix.xml");
    EXPECT_EQ(configuration.getDirectory(), directory / "file" / "Configuration");
    configuration.set("A", "1");
    configuration.save();
    const auto lines = capture.getLines();
    ASSERT_EQ(lines.size(), 2u) << capture.getText();
    EXPECT_NE(lines[0].find("Configuration.cpp:"), std::string::npos);
    EXPECT_NE(lines[0].find(": Warning: "), std::string::npos);
    EXPECT_NE(lines[1].find(": Warning: Error writing to file: \"" + (directory / "file" / "Configuration" / "Brennix.xml").string()),
              std::string::npos);
}

TEST(Configuration, LogsEntriesInByteOrder)
{
    Configuration configuration(nullptr, "configuration");
    configuration.set("general/Lower", "3");
    configuration.set("Mods/Installed", "Foo");
    configuration.set("General/Upper", "1");
    configuration.set("Network/ServerPassword", "hunter2");
    ferun::test::LogCapture capture;
    configuration.logEntries();
    const std::vector<std::string> expected = {"General/Upper: 1", "Mods/Installed: Foo",
                                               "Network/ServerPassword: ********", "general/Lower: 3"};
    EXPECT_EQ(capture.getLines(), expected);
}

TEST(Configuration, SavesWhileOtherThreadsChangeAndSave)
{
    // The settings screen saves on the main thread while the crash path may save on the thread
    // that failed: saves must not read a value being replaced, nor share the temporary file.
    ferun::test::TempDirectory directory;
    Configuration configuration(nullptr, "configuration");
    configuration.setDirectory(directory.getPath());
    configuration.setFileName("Brennix.xml");
    for (int i = 0; i < 50; ++i) {
        configuration.setInt("Key" + std::to_string(i), i);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&configuration, t] {
            for (int round = 0; round < 20; ++round) {
                configuration.set("Key" + std::to_string(t), std::string(1000 + round, 'a' + t));
                configuration.addToList("Mods/Installed", "Mod" + std::to_string(t));
                configuration.save();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    Configuration reread(nullptr, "configuration");
    reread.setDirectory(directory.getPath());
    reread.setFileName("Brennix.xml");
    reread.load();
    EXPECT_EQ(reread.getAll().size(), 51u);
    EXPECT_EQ(reread.get("Key1"), std::string(1019, 'b'));
    for (const char* mod : {"Mod0", "Mod1", "Mod2"}) {
        EXPECT_NE(reread.findInList("Mods/Installed", mod), nullptr);
    }
    EXPECT_EQ(ferun::test::temporariesBeside(directory / "Brennix.xml"), std::vector<std::string>());
}

namespace {

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path().filename());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void place(Configuration& configuration, const std::filesystem::path& folder)
{
    configuration.setDirectory(folder);
    configuration.setFileName("Brennix.xml");
}

} // namespace

TEST(Configuration, DamagedFilesAreMovedAsideAndBadEntriesSkipped)
{
    struct Case {
        const char* name;
        std::string content;
        bool movedAside;
        std::vector<std::pair<std::string, std::string>> values;
        std::vector<std::string> warnings;
    };
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    const Case cases[] = {
        {"truncated", declaration + "<configuration>\n\t<entry name=\"A\" value=\"1\"/>\n\t<entry na", true, {}, {}},
        {"empty", "", true, {}, {}},
        {"wrong root", "<settings><entry name=\"A\" value=\"1\"/></settings>", true, {}, {"no <configuration> element"}},
        {"too large",
         "<configuration><entry name=\"A\" value=\"" + std::string(ferun::core::limits::maxConfigurationFileSize, 'x') +
             "\"/></configuration>",
         true, {}, {"larger than 2097152 bytes"}},
        {"bad entries",
         "<configuration><entry name=\"A\" value=\"1\"/><entry name=\"B\"/><entry value=\"2\"/>"
         "<entry name=\"C\" value=\"3\"/></configuration>",
         false, {{"A", "1"}, {"C", "3"}},
         {"Skipping entry 2 \"B\": it has no value in", "Skipping entry 3: it has no name in"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ferun::test::TempDirectory directory;
        writeFile(directory / "Brennix.xml", c.content);
        ferun::test::LogCapture capture;
        Configuration configuration(nullptr, "configuration");
        place(configuration, directory.getPath());
        configuration.load();
        for (const std::string& warning : c.warnings) {
            EXPECT_TRUE(capture.contains(warning)) << capture.getText();
        }
        if (c.movedAside) {
            // The user's file is kept beside, under a name with the time, and the warning
            // names both; the defaults then go to a fresh file.
            const auto files = filesIn(directory.getPath());
            ASSERT_EQ(files.size(), 1u);
            const std::string aside = files[0].string();
            EXPECT_EQ(aside.rfind("Brennix.unreadable-", 0), 0u) << aside;
            EXPECT_EQ(aside.substr(aside.size() - 4), ".xml");
            EXPECT_EQ(readFile(directory / aside), c.content);
            EXPECT_TRUE(capture.contains("Could not read \"" + (directory / "Brennix.xml").string() + "\""));
            EXPECT_TRUE(capture.contains("moved to \"" + (directory / aside).string() + "\""));
            EXPECT_TRUE(configuration.getAll().empty());
            configuration.set("General/Language", "English");
            configuration.save();
            EXPECT_NE(readFile(directory / "Brennix.xml").find("General/Language"), std::string::npos);
        } else {
            EXPECT_EQ(configuration.getAll().size(), c.values.size());
            for (const auto& [key, value] : c.values) {
                EXPECT_EQ(configuration.get(key), value);
            }
        }
    }
}

TEST(Configuration, FilesItMayNotReadAreNeverReplaced)
{
    ferun::test::TempDirectory directory;
    // A FIFO would block a plain open for ever; a file without read permission (unless the
    // tests run with privileges that ignore it) cannot be read.
    ASSERT_EQ(::mkfifo((directory / "Brennix.xml").c_str(), 0644), 0);
    std::vector<std::filesystem::path> folders = {directory.getPath()};
    ferun::test::TempDirectory locked;
    writeFile(locked / "Brennix.xml", "<configuration><entry name=\"A\" value=\"1\"/></configuration>");
    std::filesystem::permissions(locked / "Brennix.xml", std::filesystem::perms::none);
    if (::access((locked / "Brennix.xml").c_str(), R_OK) != 0) {
        folders.push_back(locked.getPath());
    }
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder);
        ferun::test::LogCapture capture;
        Configuration configuration(nullptr, "configuration");
        place(configuration, folder);
        configuration.load();
        configuration.set("General/Language", "English");
        configuration.save();
        configuration.saveValues({{"General/ErrorReportSentAt", "1"}});
        EXPECT_TRUE(capture.contains("Could not read \"" + (folder / "Brennix.xml").string() + "\""))
            << capture.getText();
        EXPECT_TRUE(capture.contains("Not saving \"" + (folder / "Brennix.xml").string() + "\""));
        EXPECT_EQ(filesIn(folder), std::vector<std::filesystem::path>{"Brennix.xml"});
    }
    EXPECT_TRUE(std::filesystem::is_fifo(directory / "Brennix.xml"));
    std::filesystem::permissions(locked / "Brennix.xml", std::filesystem::perms::owner_all);
    EXPECT_EQ(readFile(locked / "Brennix.xml"), "<configuration><entry name=\"A\" value=\"1\"/></configuration>");
}

TEST(Configuration, ASymbolicLinkIsWrittenThroughToItsTarget)
{
    ferun::test::TempDirectory directory;
    std::filesystem::create_directories(directory / "Configuration");
    writeFile(directory / "Elsewhere" / "Real.xml", "<configuration><entry name=\"A\" value=\"1\"/></configuration>");
    std::filesystem::create_symlink("../Elsewhere/Real.xml", directory / "Configuration" / "Brennix.xml");
    Configuration configuration(nullptr, "configuration");
    place(configuration, directory / "Configuration");
    configuration.load();
    EXPECT_EQ(configuration.get("A"), "1");
    configuration.set("B", "2");
    configuration.save();
    configuration.saveValues({{"C", "3"}});
    EXPECT_TRUE(std::filesystem::is_symlink(directory / "Configuration" / "Brennix.xml"));
    const std::string written = readFile(directory / "Elsewhere" / "Real.xml");
    for (const char* entry : {"name=\"A\" value=\"1\"", "name=\"B\" value=\"2\"", "name=\"C\" value=\"3\""}) {
        EXPECT_NE(written.find(entry), std::string::npos) << written;
    }
    EXPECT_EQ(filesIn(directory / "Elsewhere"), std::vector<std::filesystem::path>{"Real.xml"});
    EXPECT_EQ(filesIn(directory / "Configuration"), std::vector<std::filesystem::path>{"Brennix.xml"});
}

TEST(Configuration, TemporariesOfAnInterruptedSaveAreRemovedAtTheNextLoad)
{
    ferun::test::TempDirectory directory;
    for (const char* name : {"Brennix.xml.tmp-Ab3dE9", "Brennix.xml.tmp-Ab3dE", "Brennix.xml.backup",
                             "Other.xml.tmp-Ab3dE9"}) {
        writeFile(directory / name, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<configuration>\n\t<en");
    }
    testing::internal::CaptureStdout();
    Configuration configuration(nullptr, "configuration");
    place(configuration, directory.getPath());
    configuration.load();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(filesIn(directory.getPath()), (std::vector<std::filesystem::path>{
                                                "Brennix.xml.backup", "Brennix.xml.tmp-Ab3dE", "Other.xml.tmp-Ab3dE9"}));
}

TEST(Configuration, SavingValuesKeepsWhatAnotherProgramSavedMeanwhile)
{
    ferun::test::TempDirectory directory;
    Configuration reporter(nullptr, "configuration");
    place(reporter, directory.getPath());
    reporter.set("Mods/Installed", "Old");
    reporter.save();
    reporter.load();

    // The game starts again and installs a mod while the reporter still runs.
    Configuration game(nullptr, "configuration");
    place(game, directory.getPath());
    game.load();
    game.set("Mods/Installed", "Old,New");
    game.save();

    reporter.saveValues({{"General/ErrorReportSentAt", "5"}});
    EXPECT_EQ(reporter.get("General/ErrorReportSentAt"), "5");
    Configuration reread(nullptr, "configuration");
    place(reread, directory.getPath());
    reread.load();
    EXPECT_EQ(reread.get("Mods/Installed"), "Old,New");
    EXPECT_EQ(reread.get("General/ErrorReportSentAt"), "5");
}

TEST(Configuration, SavesWaitForTheOtherProgramsFolderLock)
{
    ferun::test::TempDirectory directory;
    const int folder = ::open(directory.getPath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    Configuration configuration(nullptr, "configuration");
    place(configuration, directory.getPath());
    configuration.set("A", "1");
    std::thread saver([&configuration] { configuration.save(); });
    // While the other program holds the lock nothing is written, however long it takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(directory / "Brennix.xml"));
    ::flock(folder, LOCK_UN);
    saver.join();
    ::close(folder);
    EXPECT_NE(readFile(directory / "Brennix.xml").find("name=\"A\""), std::string::npos);
}

namespace {

using Changes = std::vector<std::pair<std::string_view, std::string_view>>;

// Runs a crash-path call on a thread of its own that is in the crash path, as a failing thread is.
template <class Function>
void onCrashPath(Function function)
{
    std::thread thread([&] {
        ferun::core::Logger::enterCrashPath();
        function();
    });
    thread.join();
}

} // namespace

// The crash path edits the file as it is on disk without the heap: the values of the keys it
// writes are replaced where the loader finds them, new keys join the root, every other byte
// stays, and the result reads back as saveValues would have left it.
TEST(Configuration, TheCrashPathReplacesValuesInTheFileAsItIsOnDisk)
{
    struct Case {
        const char* name;
        const char* before; // null: no file
        const char* after;  // null: as saveValues writes the same change
    };
    const Changes changes = {{"Mods/Disabled", "A,\"x,y\",<b>&'c'"}, {"General/Flag", "1"}};
    const Case cases[] = {
        {"as the game writes it",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<configuration>\n\t<entry name=\"General/Flag\" value=\"0\"/>\n"
         "\t<entry name=\"Mods/Disabled\" value=\"\"/>\n\t<entry name=\"Mods/Installed\" value=\"A\"/>\n</configuration>\n",
         nullptr},
        {"no file yet", nullptr, nullptr},
        {"keys missing",
         "<?xml version=\"1.0\"?>\n<configuration>\n\t<entry name=\"Z\" value=\"z\"/>\n</configuration>\n",
         "<?xml version=\"1.0\"?>\n<configuration>\n\t<entry name=\"Z\" value=\"z\"/>\n"
         "\t<entry name=\"Mods/Disabled\" value=\"A,&quot;x,y&quot;,&lt;b&gt;&amp;&apos;c&apos;\"/>\n"
         "\t<entry name=\"General/Flag\" value=\"1\"/>\n</configuration>\n"},
        {"edited by hand",
         "\xEF\xBB\xBF<!-- mine --><configuration version='2'>\n"
         "<other><entry name=\"Mods/Disabled\" value=\"not at the top\"/></other><![CDATA[<entry name=\"General/Flag\"]]>\n"
         "<entry name=\"Mods/Disabled\"/><?note?>\n"
         "<entry value='x' name='Mods&#47;Disabled'>text</entry>\n"
         "<entry  name = \"General&#x2F;Flag\"  value = \"0\" />\n"
         "<entry name=\"Mods/Disabled\" value=\"second\"/></configuration>",
         "\xEF\xBB\xBF<!-- mine --><configuration version='2'>\n"
         "<other><entry name=\"Mods/Disabled\" value=\"not at the top\"/></other><![CDATA[<entry name=\"General/Flag\"]]>\n"
         "<entry name=\"Mods/Disabled\"/><?note?>\n"
         "<entry value='A,&quot;x,y&quot;,&lt;b&gt;&amp;&apos;c&apos;' name='Mods&#47;Disabled'>text</entry>\n"
         "<entry  name = \"General&#x2F;Flag\"  value = \"1\" />\n"
         "<entry name=\"Mods/Disabled\" value=\"second\"/></configuration>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ferun::test::TempDirectory crashed;
        ferun::test::TempDirectory saved;
        if (c.before != nullptr) {
            writeFile(crashed / "Brennix.xml", c.before);
            writeFile(saved / "Brennix.xml", c.before);
        }
        Configuration configuration(nullptr, "configuration");
        place(configuration, crashed.getPath());
        // The table differs from the file: the crash path writes into the file, not the table.
        configuration.set("Mods/Installed", "from the table");
        const char* reason = "not run";
        onCrashPath([&] { reason = configuration.saveValuesOnCrashPath(changes); });
        EXPECT_EQ(reason, nullptr) << reason;

        Configuration reference(nullptr, "configuration");
        place(reference, saved.getPath());
        Configuration::Values values;
        for (const auto& [key, value] : changes) {
            values.emplace_back(key, value);
        }
        reference.saveValues(values);
        EXPECT_EQ(readFile(crashed / "Brennix.xml"), c.after != nullptr ? c.after : readFile(saved / "Brennix.xml"));
        EXPECT_EQ(filesIn(crashed.getPath()), std::vector<std::filesystem::path>{"Brennix.xml"});

        Configuration reread(nullptr, "configuration");
        place(reread, crashed.getPath());
        reread.load();
        EXPECT_EQ(reread.get("Mods/Disabled"), changes[0].second);
        EXPECT_EQ(reread.get("General/Flag"), "1");
    }

    // A value of blanks only survives the round trip, as the writer of every save keeps it.
    ferun::test::TempDirectory directory;
    Configuration configuration(nullptr, "configuration");
    place(configuration, directory.getPath());
    onCrashPath([&] { EXPECT_EQ(configuration.saveValuesOnCrashPath(Changes{{"Blank", "  "}}), nullptr); });
    Configuration reread(nullptr, "configuration");
    place(reread, directory.getPath());
    reread.load();
    EXPECT_EQ(reread.get("Blank"), "  ");
}

// A file the crash path cannot read as a configuration is never replaced.
TEST(Configuration, TheCrashPathLeavesAFileItCannotReadAlone)
{
    for (const char* text : {"<configuration><entry name=\"A\" value=\"1\"/>", "<other/>", "not XML",
                             "<!DOCTYPE configuration><configuration/>", "<configuration><entry name=\"A\" value=\"1/>"
                                                                         "</configuration>"}) {
        SCOPED_TRACE(text);
        ferun::test::TempDirectory directory;
        writeFile(directory / "Brennix.xml", text);
        Configuration configuration(nullptr, "configuration");
        place(configuration, directory.getPath());
        onCrashPath([&] { EXPECT_NE(configuration.saveValuesOnCrashPath(Changes{{"A", "2"}}), nullptr); });
        EXPECT_EQ(readFile(directory / "Brennix.xml"), text);
    }
}

// The values come from the table while its lock is free, and from the file as last saved while
// another thread holds it (as the failing thread may).
TEST(Configuration, TheCrashPathReadsValuesFromTheTableOrElseTheFile)
{
    ferun::test::TempDirectory directory;
    writeFile(directory / "Brennix.xml",
              "<configuration><entry name=\"A\" value=\"saved &amp; &#233;\"/><entry name=\"B\" value=\"b\"/>"
              "</configuration>");
    Configuration configuration(nullptr, "configuration");
    place(configuration, directory.getPath());
    configuration.set("A", "in the table");
    const std::string keys[] = {"A", "Missing", "B"};
    std::optional<std::string_view> values[3];

    onCrashPath([&] { EXPECT_TRUE(configuration.getValuesOnCrashPath(keys, values)); });
    EXPECT_EQ(values[0], "in the table");
    EXPECT_EQ(values[1], std::nullopt);
    EXPECT_EQ(values[2], std::nullopt);

    // Another thread stopped inside a save holds the table's lock.
    static std::atomic<bool> entered{false};
    static std::atomic<bool> released{false};
    Configuration::setSaveHook([] {
        entered = true;
        while (!released) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::thread saver([&] { configuration.save(); });
    while (!entered) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    testing::internal::CaptureStderr();
    onCrashPath([&] { EXPECT_TRUE(configuration.getValuesOnCrashPath(keys, values)); });
    const std::string errors = testing::internal::GetCapturedStderr();
    released = true;
    saver.join();
    Configuration::setSaveHook(nullptr);
    EXPECT_NE(errors.find("reading them from the file"), std::string::npos) << errors;
    EXPECT_EQ(values[0], "saved & \xC3\xA9");
    EXPECT_EQ(values[1], std::nullopt);
    EXPECT_EQ(values[2], "b");
}
