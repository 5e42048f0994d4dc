#include "Ferun/Core/AtomicFileWriter.h"

#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <new>
#include <thread>
#include <vector>

using ferun::core::AtomicFileWriter;
using ferun::test::readFile;
using ferun::test::writeFile;

namespace {

std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Waits for a forked child and answers its exit code, or 128 + the signal that ended it.
int waitForChild(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TEST(AtomicFileWriter, AKilledWriterLeavesTheOldOrTheNewContentWhole)
{
    ferun::test::TempDirectory directory;
    const std::filesystem::path target = directory / "Target.dat";
    // Contents of different sizes and bytes, large enough that a kill often lands in a write.
    const std::string first(1 << 20, 'a');
    const std::string second = std::string(1 << 18, 'b') + "end";
    writeFile(target, "old content");

    // The child counts its finished writes where the parent can see them.
    auto* finished = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(finished, MAP_FAILED);
    new (finished) std::atomic<int>(0);
    // Rounds whose kill left a temporary: the kill landed inside a write.
    int killedMidWay = 0;
    for (int round = 0; round < 8; ++round) {
        finished->store(0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int count = 0;; ++count) {
                if (!AtomicFileWriter::write(target, count % 2 == 0 ? first : second)) {
                    ::_exit(2);
                }
                finished->fetch_add(1);
            }
        }
        // Kill after a varying number of whole writes and a varying time into the next one.
        const int writes = 1 + round % 3;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (finished->load() < writes && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
        ::kill(child, SIGKILL);
        ASSERT_EQ(waitForChild(child), 128 + SIGKILL);

        const std::string content = readFile(target);
        EXPECT_TRUE(content == first || content == second)
            << "round " << round << ": " << content.size() << " bytes starting with \"" << content.substr(0, 8) << "\"";
        // A kill leaves at most the one temporary the child was writing.
        EXPECT_LE(namesIn(directory.getPath()).size(), 2u);
        killedMidWay += namesIn(directory.getPath()).size() == 2 ? 1 : 0;
        for (const std::string& name : namesIn(directory.getPath())) {
            if (name != "Target.dat") {
                std::filesystem::remove(directory / name);
            }
        }
    }
    EXPECT_GT(killedMidWay, 0);
    ::munmap(finished, sizeof(std::atomic<int>));
}

TEST(AtomicFileWriter, LinksAreWrittenThrough)
{
    ferun::test::TempDirectory directory;
    std::filesystem::create_directories(directory / "Elsewhere");
    std::filesystem::create_directories(directory / "Links");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::filesystem::path>> links; // link name in Links, what it points to
    };
    const Case cases[] = {
        {"absolute", {{"Settings.xml", directory / "Elsewhere" / "Real.xml"}}},
        {"relative", {{"Settings.xml", "../Elsewhere/Real.xml"}}},
        {"chain", {{"Settings.xml", "Middle.xml"}, {"Middle.xml", directory / "Elsewhere" / "Real.xml"}}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        writeFile(directory / "Elsewhere" / "Real.xml", "before");
        std::filesystem::permissions(directory / "Elsewhere" / "Real.xml", std::filesystem::perms(0640));
        for (const auto& [name, pointee] : testCase.links) {
            std::filesystem::create_symlink(pointee, directory / "Links" / name);
        }

        const std::string_view pieces[] = {"new ", "content"};
        ASSERT_TRUE(AtomicFileWriter::write(directory / "Links" / "Settings.xml", pieces));
        EXPECT_EQ(readFile(directory / "Links" / "Settings.xml"), "new content");
        for (const auto& [name, pointee] : testCase.links) {
            EXPECT_TRUE(std::filesystem::is_symlink(directory / "Links" / name)) << name;
            EXPECT_EQ(std::filesystem::read_symlink(directory / "Links" / name), pointee);
        }
        // The pointed-to file keeps its permissions, and no temporary stays behind.
        EXPECT_EQ(std::filesystem::status(directory / "Elsewhere" / "Real.xml").permissions(),
                  std::filesystem::perms(0640));
        EXPECT_EQ(namesIn(directory / "Elsewhere"), std::vector<std::string>{"Real.xml"});
        EXPECT_EQ(namesIn(directory / "Links").size(), testCase.links.size());
        for (const auto& [name, pointee] : testCase.links) {
            std::filesystem::remove(directory / "Links" / name);
        }
    }
}

TEST(AtomicFileWriter, AFailedWriteReportsItAndLeavesTheTargetAlone)
{
    ferun::test::TempDirectory directory;
    const std::filesystem::path folder = directory / "Locked";
    std::filesystem::create_directory(folder);
    const std::filesystem::path target = folder / "Target.dat";
    writeFile(target, "kept");

    // The folder takes no new file. The write runs in a child that is no superuser, who
    // would write anyway.
    std::filesystem::permissions(directory.getPath(), std::filesystem::perms(0755));
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    std::filesystem::permissions(target, std::filesystem::perms(0666));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)) {
            ::_exit(100);
        }
        const AtomicFileWriter::Result result = AtomicFileWriter::write(target, "replaced");
        ::_exit(result.step == AtomicFileWriter::Step::Create ? result.error : 101);
    }
    EXPECT_EQ(waitForChild(child), EACCES);
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    EXPECT_EQ(readFile(target), "kept");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Target.dat"});

    // A name too long for a temporary beside it fails the same way, for any user.
    const std::filesystem::path longName = directory / (std::string(250, 'n') + ".dat");
    writeFile(longName, "kept");
    const AtomicFileWriter::Result tooLong = AtomicFileWriter::write(longName, "replaced");
    EXPECT_EQ(tooLong.error, ENAMETOOLONG);
    EXPECT_EQ(tooLong.step, AtomicFileWriter::Step::Create);
    EXPECT_FALSE(tooLong.replaced);
    EXPECT_EQ(readFile(longName), "kept");

    // The caller's check refuses the replacement once the bytes are written.
    const AtomicFileWriter::Result refused = AtomicFileWriter::write(target, "replaced", [] { return false; });
    EXPECT_EQ(refused.error, ECANCELED);
    EXPECT_EQ(refused.step, AtomicFileWriter::Step::Replace);
    EXPECT_FALSE(refused.replaced);
    EXPECT_EQ(readFile(target), "kept");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Target.dat"});
    EXPECT_FALSE(refused.describe().empty());

    // A new file is made with the permissions of any new file.
    const mode_t mask = ::umask(022);
    const AtomicFileWriter::Result made = AtomicFileWriter::write(folder / "New.dat", std::string_view());
    ::umask(mask);
    ASSERT_TRUE(made) << made.describe();
    EXPECT_TRUE(made.replaced);
    EXPECT_EQ(readFile(folder / "New.dat"), "");
    EXPECT_EQ(std::filesystem::status(folder / "New.dat").permissions(), std::filesystem::perms(0644));
}

// A secret's file is readable by the user alone, new or replacing one that others could read.
TEST(AtomicFileWriter, ASecretIsTheUsersAloneWhateverTheTargetAllowed)
{
    ferun::test::TempDirectory directory;
    const std::filesystem::path open = directory / "Open.key";
    writeFile(open, "old");
    std::filesystem::permissions(open, std::filesystem::perms(0644));
    const mode_t mask = ::umask(0);
    for (const std::filesystem::path& target : {open, directory / "New.key"}) {
        SCOPED_TRACE(target.filename().string());
        const AtomicFileWriter::Result result =
            AtomicFileWriter::write(target, "secret", nullptr, AtomicFileWriter::Access::OwnerOnly);
        ASSERT_TRUE(result) << result.describe();
        EXPECT_EQ(readFile(target), "secret");
        EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0600));
    }
    ::umask(mask);
    EXPECT_EQ(namesIn(directory.getPath()), (std::vector<std::string>{"New.key", "Open.key"}));
}
