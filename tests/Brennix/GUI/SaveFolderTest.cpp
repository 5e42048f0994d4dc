#include "Brennix/GUI/SaveFolder.h"
#include "Brennix/World/SaveGame.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using brennix::gui::SaveFolder;
namespace fs = std::filesystem;

// The running build and one older version it reads, as the game sets them at start-up; the
// previous ones come back when the test ends.
class SaveListVersion {
public:
    SaveListVersion() : running(ferun::core::Version::getRunning()), supported(ferun::core::Version::getSupported())
    {
        ferun::core::Version::setRunning(ferun::core::Version("1.14.2", "", "main", "4711", "Debug"));
        ferun::core::Version::setSupported({"1.14.1"});
    }
    SaveListVersion(const SaveListVersion&) = delete;
    SaveListVersion& operator=(const SaveListVersion&) = delete;
    ~SaveListVersion()
    {
        ferun::core::Version::setRunning(running);
        ferun::core::Version::setSupported(supported);
    }

private:
    ferun::core::Version running;
    std::unordered_set<std::string> supported;
};

std::string headerBytes(const std::string& version, const std::string& player, std::int32_t turn,
                        const std::vector<std::string>& mods)
{
    brennix::world::SaveGame::Header header;
    header.version = ferun::core::Version(version, "", "main", "4711", "Debug");
    header.playerName = player;
    header.turn = turn;
    header.mods = mods;
    ferun::core::Packet packet;
    header.serialize(packet);
    return std::string(packet.getData().data(), packet.getSize());
}

// The keys themselves stand for their texts.
std::string keyAsText(const std::string& key) { return "[" + key + "]"; }

void writeAt(const fs::path& path, const std::string& bytes, int minutesAgo)
{
    ferun::test::writeFile(path, bytes);
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
}

} // namespace

// Whatever a save folder holds is listed as text: saves newest first after the folders, and a
// file that is cut short, foreign, empty or of a future version as not loadable with its reason.
TEST(SaveFolder, ListsFoldersThenSavesNewestFirstAndMarksWhatCannotBeLoaded)
{
    const SaveListVersion version;
    const ferun::test::TempDirectory folder;
    const std::string good = headerBytes("1.14.2", "<b>Ann</b>", 7, {"Plain", "Odd <i>"});
    fs::create_directory(folder / "Older games");
    // A folder named like a save is a folder.
    fs::create_directory(folder / "Trap.BrennixSave");
    writeAt(folder / "Notes.txt", "not a save", 0);
    writeAt(folder / ".BrennixSave", good, 0);
    writeAt(folder / "Good.BrennixSave", good, 50);
    writeAt(folder / "Older <x>.BrennixSave", headerBytes("1.14.1", "Bo", 3, {}), 60);
    writeAt(folder / "Empty.BrennixSave", "", 40);
    writeAt(folder / "Foreign.BrennixSave", std::string(5000, 'x'), 30);
    writeAt(folder / "Cut.BrennixSave", good.substr(0, good.size() - 3), 20);
    writeAt(folder / "Future.BrennixSave", headerBytes("99.1.0", "Cy", 9, {}), 10);

    std::string error;
    const std::vector<SaveFolder::Entry> entries = SaveFolder::list(folder.getPath(), folder.getPath(), keyAsText, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(entries.size(), 8u);
    std::vector<std::string> folders{entries[0].caption, entries[1].caption};
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"Older games/", "Trap.BrennixSave/"}));
    EXPECT_TRUE(entries[0].folder && entries[1].folder);

    struct Expected {
        std::string file;
        bool loadable;
        std::string captionStart;
        std::string details;
    };
    const std::string grey = "<style color='GUI/Gray'/>";
    // The hint's closing tags go: a hint ends where its text ends.
    const std::string damaged = "<style color='GUI/Red'/>[GUI/DamagedSave]";
    const Expected expected[] = {
        {"Future.BrennixSave", false, grey + "Future (",
         "<style color='GUI/Red'/>[GUI/IncompatibleVersion] 99.1.0"},
        {"Cut.BrennixSave", false, grey + "Cut (", damaged},
        {"Foreign.BrennixSave", false, grey + "Foreign (", damaged},
        {"Empty.BrennixSave", false, grey + "Empty (", damaged},
        {"Good.BrennixSave", true, "Good \u00B7 \\<b>Ann\\</b> \u00B7 [GUI/Turn] 7 (", "[GUI/Mods]: Plain, Odd \\<i>"},
        {"Older <x>.BrennixSave", true, "Older \\<x> \u00B7 Bo \u00B7 [GUI/Turn] 3 (", ""},
    };
    for (std::size_t at = 0; at < std::size(expected); ++at) {
        const SaveFolder::Entry& entry = entries[at + 2];
        SCOPED_TRACE(expected[at].file);
        EXPECT_EQ(entry.path, folder / expected[at].file);
        EXPECT_FALSE(entry.folder);
        EXPECT_EQ(entry.loadable, expected[at].loadable);
        EXPECT_EQ(entry.caption.substr(0, expected[at].captionStart.size()), expected[at].captionStart) << entry.caption;
        EXPECT_EQ(entry.caption.back(), ')');
        EXPECT_EQ(entry.details, expected[at].details);
    }
}

TEST(SaveFolder, ASubFolderStartsWithTheWayBackAndAFolderThatCannotBeReadSaysWhy)
{
    const ferun::test::TempDirectory folder;
    fs::create_directory(folder / "Campaign");
    std::string error;
    const std::vector<SaveFolder::Entry> inside =
        SaveFolder::list(folder / "Campaign", folder.getPath(), keyAsText, error);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].caption, "../");
    EXPECT_TRUE(inside[0].folder);
    EXPECT_TRUE(fs::equivalent(inside[0].path, folder.getPath()));
    // The same with the separator a folder path often ends in.
    const std::vector<SaveFolder::Entry> slashed =
        SaveFolder::list(folder / "Campaign" / "", folder.getPath(), keyAsText, error);
    ASSERT_EQ(slashed.size(), 1u);
    EXPECT_TRUE(fs::equivalent(slashed[0].path, folder.getPath()));

    const std::vector<SaveFolder::Entry> missing = SaveFolder::list(folder / "Gone", folder / "Gone", keyAsText, error);
    EXPECT_TRUE(missing.empty());
    EXPECT_NE(error, "");
}

// Continue and the main menu's hint take the newest save this version can load: a newer one of
// another version or without a version is passed over.
TEST(SaveFolder, TheLatestSaveIsTheNewestLoadableOne)
{
    const SaveListVersion version;
    const ferun::test::TempDirectory folder;
    EXPECT_EQ(SaveFolder::findLatest(folder.getPath()).first, fs::path());
    writeAt(folder / "Old.BrennixSave", headerBytes("1.14.1", "A", 1, {}), 30);
    writeAt(folder / "Wanted.BrennixSave", headerBytes("1.14.2", "A", 2, {}), 20);
    writeAt(folder / "Future.BrennixSave", headerBytes("99.1.0", "A", 3, {}), 10);
    writeAt(folder / "Broken.BrennixSave", "", 5);
    writeAt(folder / "Other.txt", headerBytes("1.14.2", "A", 4, {}), 1);
    fs::create_directory(folder / "Newer");
    writeAt(folder / "Newer" / "Deeper.BrennixSave", headerBytes("1.14.2", "A", 5, {}), 0);
    const auto [path, name] = SaveFolder::findLatest(folder.getPath());
    EXPECT_EQ(path, folder / "Wanted.BrennixSave");
    EXPECT_EQ(name.substr(0, 8), "Wanted (");
    EXPECT_EQ(SaveFolder::findLatest(folder / "Gone").first, fs::path());
}
