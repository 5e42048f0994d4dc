#include "Ferun/Core/Configuration.h"

#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(std::filesystem::exists(folder / "Brennix.xml.tmp"));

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
    EXPECT_FALSE(std::filesystem::exists(directory / "Brennix.xml.tmp"));
}
