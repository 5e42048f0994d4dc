#include "Ferun/Distribution/InstalledMod.h"
#include "Ferun/Distribution/Steam/Mod.h"
#include "Ferun/Distribution/Steam/Mods.h"

#include "Players.h"
#include "Support/ArgumentRecord.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using namespace ferun::test::steam;
using ferun::distribution::InstalledMod;
using ferun::test::getWarnings;
using ferun::test::LogCapture;
using ferun::test::TempDirectory;

namespace {

std::string readText(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Every workshop message by name, with the title of the mod's record as it was then.
class ModRecorder : public ModListener {
public:
    void onMessage(const ModUploadFailedMessage& message) override { record("UploadFailed", message); }
    void onMessage(const ModUploadCompletedMessage& message) override { record("UploadCompleted", message); }
    void onMessage(const ModUpdatedMessage& message) override { record("Updated", message); }
    void onMessage(const ModCreatedMessage& message) override { record("Created", message); }

    Lines take()
    {
        Lines taken;
        taken.swap(messages);
        return taken;
    }

private:
    void record(const std::string& name, const ModMessage& message)
    {
        messages.push_back(name + " " + message.mod->getInstalledMod().title);
    }

    Lines messages;
};

// A started player with a mods folder and the workshop's messages recorded.
class Workshop : public testing::Test {
protected:
    void SetUp() override
    {
        player.start();
        player.distribution->setModsFolder(mods.getPath());
        player.steam().getMods()->getListeners().add(recorder);
        player.sdk->clearCalls();
    }

    void TearDown() override { player.steam().getMods()->getListeners().remove(recorder); }

    std::vector<std::unique_ptr<InstalledMod>> scan()
    {
        testing::internal::CaptureStdout();
        auto installed = player.distribution->getInstalledMods();
        testing::internal::GetCapturedStdout();
        return installed;
    }

    ScriptedService& service() { return player.sdk->getService(); }

    LogCapture capture;
    TempDirectory mods;
    Player player;
    ModRecorder recorder;
};

} // namespace

// Local mods come first, linked to their items by the file in their folder; the subscribed
// items that are installed follow, and each record takes the workshop's title and description
// when they arrive.
TEST_F(Workshop, LocalAndSubscribedModsBecomeInstalledMods)
{
    const PublishedFileID linked = service().addItem({0, "Linked title", "Linked text", "", "", ""});
    const PublishedFileID subscribed = service().addItem({0, "", "Subscribed text", "/workshop/content/7", "", ""});
    const PublishedFileID notInstalled = service().addItem({0, "Elsewhere", "", "", "", ""});
    player.sdk->subscribe(subscribed);
    player.sdk->subscribe(notInstalled);
    std::filesystem::create_directories(mods / "Linked");
    ferun::test::writeFile(mods / "Linked" / "SteamID.txt", std::to_string(linked));
    std::filesystem::create_directories(mods / "Unlinked");

    auto installed = scan();
    ASSERT_EQ(installed.size(), 3u);
    std::sort(installed.begin(), installed.begin() + 2, [](const auto& a, const auto& b) { return a->title < b->title; });
    EXPECT_TRUE(capture.contains("[Steam] Found 1 subscribed mods."));
    EXPECT_TRUE(capture.contains("Found 3 installed mods."));
    struct Expected {
        std::string title;
        bool local;
        PublishedFileID id;
    };
    const std::vector<Expected> before = {{"Linked", true, linked}, {"Unlinked", true, 0}, {"7", false, subscribed}};
    for (std::size_t index = 0; index < before.size(); ++index) {
        const InstalledMod& mod = *installed[index];
        ASSERT_NE(mod.steamMod, nullptr);
        EXPECT_EQ(mod.title, before[index].title);
        EXPECT_EQ(mod.local, before[index].local);
        EXPECT_EQ(mod.steamMod->getID(), before[index].id);
        EXPECT_EQ(mod.description, "");
    }
    // Two queries, one per linked item: the unlinked mod asks for nothing.
    EXPECT_EQ(player.sdk->getCalls("sendQueryUGCRequest").size(), 2u);

    player.tick();
    // An empty workshop title leaves the folder's name.
    EXPECT_EQ(installed[0]->title, "Linked title");
    EXPECT_EQ(installed[0]->description, "Linked text");
    EXPECT_EQ(installed[2]->title, "7");
    EXPECT_EQ(installed[2]->description, "Subscribed text");
    EXPECT_EQ(recorder.take(), (Lines{"Updated Linked title", "Updated 7"}));
    EXPECT_EQ(player.sdk->getCalls("releaseQueryUGCRequest").size(), 2u);
    EXPECT_TRUE(getWarnings(capture).empty());
}

// The link file comes from the folder: what is not a plain file of decimal digits is passed
// over with a warning and the mod stays unlinked; a link file that is a symbolic link is never
// written through.
TEST_F(Workshop, BrokenLinkFilesLeaveTheModUnlinked)
{
    const std::vector<std::pair<std::string, std::string>> files = {
        {"Empty", ""}, {"Words", "twelve"}, {"Negative", "-5"}, {"Tail", "12x"},
        {"Huge", "184467440737095516160"}, {"Long", std::string(100, '1')},
    };
    for (const auto& [name, text] : files) {
        ferun::test::writeFile(mods / name / "SteamID.txt", text);
    }
    std::filesystem::create_directories(mods / "Folder" / "SteamID.txt");
    TempDirectory outside;
    ferun::test::writeFile(outside / "secret.txt", "keep");
    std::filesystem::create_directories(mods / "Link");
    std::filesystem::create_symlink(outside / "secret.txt", mods / "Link" / "SteamID.txt");

    testing::internal::CaptureStderr();
    auto installed = scan();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(installed.size(), files.size() + 2);
    for (const auto& mod : installed) {
        EXPECT_EQ(mod->steamMod->getID(), 0u) << mod->title;
    }
    EXPECT_TRUE(player.sdk->getCalls("createQueryUGCDetailsRequest").empty());
    const Lines warnings = getWarnings(capture);
    EXPECT_EQ(warnings.size(), files.size() + 2);
    for (const auto& [name, text] : files) {
        EXPECT_TRUE(capture.contains("[Steam] Ignored the link file \"" + (mods / name / "SteamID.txt").string() +
                                     "\": it holds no item id."))
            << name;
    }

    // Creating the item of the linked-out mod leaves the file the link points at alone.
    InstalledMod& link = **std::find_if(installed.begin(), installed.end(), [](const auto& mod) {
        return mod->title == "Link";
    });
    link.steamMod->upload("first");
    testing::internal::CaptureStderr();
    player.tick();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(link.steamMod->getID(), 0u);
    EXPECT_EQ(readText(outside / "secret.txt"), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(mods / "Link" / "SteamID.txt"));
    EXPECT_TRUE(capture.contains("[Steam] Did not write the link file"));
}

// The first upload of an unlinked mod makes the item, keeps its id in the folder and submits
// the folder, title and preview with the change note; later uploads only update.
TEST_F(Workshop, CreatingAndUploadingAMod)
{
    std::filesystem::create_directories(mods / "Castles");
    ferun::test::writeFile(mods / "Castles" / "Preview.jpg", "jpg");
    auto installed = scan();
    ASSERT_EQ(installed.size(), 1u);
    InstalledMod& mod = *installed[0];
    player.sdk->clearCalls();
    LogCapture log;

    mod.steamMod->upload("First release");
    EXPECT_EQ(mod.changeNote, "First release");
    EXPECT_EQ(player.sdk->getCalls(), (Lines{"getAppID", "createItem 2410 0"}));
    player.tick();
    const PublishedFileID id = mod.steamMod->getID();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(readText(mods / "Castles" / "SteamID.txt"), std::to_string(id));
    EXPECT_EQ(recorder.take(), Lines{"Created Castles"});
    const std::string update = player.sdk->getCalls("startItemUpdate").at(0);
    EXPECT_EQ(update, "startItemUpdate 2410 " + std::to_string(id));
    player.tick();
    EXPECT_EQ(recorder.take(), Lines{"UploadCompleted Castles"});
    const ScriptedService::Item* item = service().findItem(id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->title, "Castles");
    EXPECT_EQ(item->folder, (mods / "Castles").string());
    EXPECT_EQ(item->preview, (mods / "Castles" / "Preview.jpg").string());
    EXPECT_EQ(item->changeNote, "First release");
    EXPECT_EQ(platformLines(log.getLines()),
              (Lines{"[Steam] Creating mod ...", "[Steam] Created mod: " + std::to_string(id) + ".",
                     "[Steam] Uploading mod " + std::to_string(id) + " ...", "[Steam] title: Castles",
                     "[Steam] contentDirectory: " + (mods / "Castles").string(),
                     "[Steam] previewImage: " + (mods / "Castles" / "Preview.jpg").string(), "[Steam] Mod uploaded."}));

    // The next run finds the link and updates the same item.
    auto again = scan();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->steamMod->getID(), id);
    player.sdk->clearCalls();
    again[0]->steamMod->upload("");
    EXPECT_TRUE(player.sdk->getCalls("createItem").empty());
    EXPECT_EQ(player.sdk->getCalls("submitItemUpdate").size(), 1u);
}

// Every failure is a warning; only a failed submission reaches the mods screen.
TEST_F(Workshop, FailuresAreWarnings)
{
    std::filesystem::create_directories(mods / "Mod");
    auto installed = scan();
    Mod& mod = *installed.at(0)->steamMod;
    struct Case {
        std::string call;
        bool ioFailure;
        std::string warning;
        Lines messages;
    };
    testing::internal::CaptureStderr();
    // A creation that fails leaves the mod unlinked, whether the platform said no or the
    // result was lost.
    for (const bool ioFailure : {false, true}) {
        player.sdk->failNext("createItem", resultAccessDenied, ioFailure);
        mod.upload("note");
        player.tick();
        EXPECT_EQ(mod.getID(), 0u);
        EXPECT_EQ(recorder.take(), Lines{});
        EXPECT_FALSE(std::filesystem::exists(mods / "Mod" / "SteamID.txt"));
    }
    EXPECT_EQ(getWarnings(capture), (Lines{"[Steam] Create mod failed: 15.", "[Steam] Create mod failed: 15."}));

    // Created, then the submission fails.
    player.sdk->failNext("submitItemUpdate", resultTimeout);
    mod.upload("note");
    player.tick(2);
    EXPECT_NE(mod.getID(), 0u);
    EXPECT_EQ(recorder.take(), (Lines{"Created Mod", "UploadFailed Mod"}));
    EXPECT_EQ(getWarnings(capture).back(), "[Steam] Upload mod failed: 16.");

    // Details that cannot be had leave the record as it was and release the query.
    const std::size_t released = player.sdk->getCalls("releaseQueryUGCRequest").size();
    service().findItem(mod.getID())->title = "Renamed";
    player.sdk->failNext("sendQueryUGCRequest", resultFail);
    mod.requestDetails();
    player.tick();
    EXPECT_EQ(installed[0]->title, "Mod");
    EXPECT_EQ(getWarnings(capture).back(), "[Steam] Request mod details failed: 2.");
    EXPECT_EQ(player.sdk->getCalls("releaseQueryUGCRequest").size(), released + 1);
    player.sdk->failNext("createQueryUGCDetailsRequest");
    mod.requestDetails();
    EXPECT_EQ(getWarnings(capture).back(), "[Steam] Mod request details failed.");
    EXPECT_EQ(recorder.take(), Lines{});
    // Two results for the one item asked for are the platform's fault: a warning, and the
    // record and the link stay as they were, nothing is read and the query is released.
    const std::size_t read = player.sdk->getCalls("getQueryUGCResult").size();
    player.sdk->overstateNextQueryResults(2);
    mod.requestDetails();
    player.tick();
    EXPECT_EQ(installed[0]->title, "Mod");
    EXPECT_NE(mod.getID(), 0u);
    EXPECT_EQ(readText(mods / "Mod" / "SteamID.txt"), std::to_string(mod.getID()));
    EXPECT_EQ(getWarnings(capture).back(), "[Steam] Request mod details failed: 2 results for one mod.");
    EXPECT_EQ(player.sdk->getCalls("getQueryUGCResult").size(), read);
    EXPECT_EQ(player.sdk->getCalls("releaseQueryUGCRequest").size(), released + 2);
    EXPECT_EQ(recorder.take(), Lines{});

    // The item went away on the workshop (the answer the platform's own again): the mod is
    // unlinked and its next upload creates anew.
    service().removeItem(mod.getID());
    mod.requestDetails();
    player.tick();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mod.getID(), 0u);
    EXPECT_EQ(readText(mods / "Mod" / "SteamID.txt"), "0");
    EXPECT_EQ(recorder.take(), Lines{"Updated Mod"});
    player.sdk->clearCalls();
    mod.upload("again");
    EXPECT_EQ(player.sdk->getCalls("createItem").size(), 1u);

    // A mod whose file says 0 is unlinked and asks for nothing.
    player.sdk->clearCalls();
    auto rescanned = scan();
    EXPECT_EQ(rescanned.at(0)->steamMod->getID(), 0u);
    EXPECT_TRUE(player.sdk->getCalls("createQueryUGCDetailsRequest").empty());
}

// The platform's pages and the mod's folder open through the desktop's opener, each as one
// argument.
TEST_F(Workshop, PagesOpenThroughTheDesktop)
{
    TempDirectory opener;
    std::filesystem::create_symlink(ferun::test::getArgumentRecorderPath(), opener / "xdg-open");
    ferun::test::ScopedEnvironment path("PATH", opener.getPath().string());
    const PublishedFileID id = service().addItem({0, "Item", "", "", "", ""});
    InstalledMod record(mods.getPath());
    Mod mod(record, *player.steam().getMods(), id);
    const std::vector<std::pair<std::function<void()>, std::string>> pages = {
        {[&] { player.steam().getMods()->showWorkshopPage(); }, "steam://url/SteamWorkshopPage/2410"},
        {[&] { mod.showCommunityFilePage(); }, "steam://url/CommunityFilePage/" + std::to_string(id)},
    };
    for (const auto& [open, address] : pages) {
        const auto file = opener / "record.txt";
        std::filesystem::remove(file);
        ferun::test::ScopedEnvironment recordPath("FERUN_ARGUMENT_RECORD", file.string());
        open();
        const Lines lines = ferun::test::waitForArgumentRecord(file);
        ASSERT_EQ(lines.size(), 2u) << address;
        EXPECT_EQ(lines[1], address);
    }
}
