#include "Support/ChildProgram.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

// A namespace of its own: the test program is built in unity batches with the other session tests.
namespace brennix::network::twoprocesstest {
namespace {

// The turns the game is played to: the checksums of turns 1 to 5 are compared.
constexpr std::uint32_t turns = 5;

// A peer program (Programs/SessionPeer.cpp) with its output in a folder of its own. The run's
// only bound is the test's own time-out in CTest: the waits here end when the awaited line is
// written or the program has ended, and a program still running when the test ends is killed.
class Peer {
public:
    Peer(const std::filesystem::path& folder, const std::vector<std::string>& arguments)
        : program(SESSION_PEER_PROGRAM, arguments, {}, made(folder))
    {
    }

    // Waits until the peer has logged the text or has ended; true when the text was logged.
    bool waitFor(const std::string& text)
    {
        while (true) {
            if (logged(text)) {
                return true;
            }
            if (!running()) {
                return logged(text);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // The exit code (128 + the signal for a signal), once the peer has ended.
    int end()
    {
        while (running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return exitCode;
    }

    void kill() { program.signal(SIGKILL); }

    bool logged(const std::string& text) const { return program.getOutput().find(text) != std::string::npos; }
    std::string output() const { return program.getOutput() + program.getErrors(); }

    // The turns the peer logged a world checksum for, with the checksums.
    std::map<std::uint32_t, std::uint32_t> checksums() const
    {
        static const std::regex line(R"(\] World checksum at turn (\d+): (\d+)\n)");
        std::map<std::uint32_t, std::uint32_t> found;
        const std::string text = program.getOutput();
        for (auto match = std::sregex_iterator(text.begin(), text.end(), line); match != std::sregex_iterator(); ++match) {
            found[static_cast<std::uint32_t>(std::stoul((*match)[1]))] = static_cast<std::uint32_t>(std::stoul((*match)[2]));
        }
        return found;
    }

private:
    static const std::filesystem::path& made(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        return folder;
    }

    bool running()
    {
        if (exitCode == -1) {
            // A zero wait only asks: -1 while the program runs.
            exitCode = program.wait(std::chrono::seconds(0));
        }
        return exitCode == -1;
    }

    ferun::test::ChildProgram program;
    int exitCode = -1;
};

// A host and its one client, each a program of its own over 127.0.0.1.
class TwoProcessSession : public ::testing::Test {
protected:
    // The host starts first and tells the port the system gave it; the client joins there.
    void start()
    {
        host = std::make_unique<Peer>(folder / "host", std::vector<std::string>{"host", std::to_string(turns)});
        ASSERT_TRUE(host->waitFor(" Hosting on port ")) << host->output();
        std::smatch port;
        const std::string output = host->output();
        ASSERT_TRUE(std::regex_search(output, port, std::regex(R"(Hosting on port (\d+)\.)"))) << output;
        client = std::make_unique<Peer>(folder / "client",
                                        std::vector<std::string>{"join", port[1], std::to_string(turns), "Ann"});
    }

    ferun::test::TempDirectory folder;
    std::unique_ptr<Peer> host;
    std::unique_ptr<Peer> client;
};

TEST_F(TwoProcessSession, HostAndClientHoldTheSameWorldAtEveryTurn)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(client->end(), 0) << client->output();
    ASSERT_EQ(host->end(), 0) << host->output();
    EXPECT_TRUE(host->logged("] Seat 1 joined as Ann.\n")) << host->output();

    const std::map<std::uint32_t, std::uint32_t> hostChecksums = host->checksums();
    ASSERT_EQ(hostChecksums.size(), turns) << host->output();
    EXPECT_EQ(hostChecksums.begin()->first, 1u);
    EXPECT_EQ(client->checksums(), hostChecksums) << client->output();

    // The client's seat moved its units, and the host carried out each move it asked for.
    static const std::regex move(R"(\] Seat 1 moves unit (\d+) to tile (\d+)\.\n)");
    const std::string asked = client->output();
    std::size_t moves = 0;
    for (auto match = std::sregex_iterator(asked.begin(), asked.end(), move); match != std::sregex_iterator(); ++match) {
        ++moves;
        const std::string begun = "] Seat 1's unit " + (*match)[1].str() + " begins Move to tile " + (*match)[2].str() + ".\n";
        EXPECT_TRUE(host->logged(begun)) << begun << host->output();
    }
    EXPECT_GT(moves, 0u) << asked;

    // The seat's tactics and purchases, asked for on the client, began on the host and each one
    // ended: an order of the seat's own that never ended would hold back every later one.
    EXPECT_NE(asked.find("] Seat 1 uses "), std::string::npos) << asked;
    const std::string carried = host->output();
    std::map<std::string, int> running;
    std::size_t begun = 0;
    static const std::regex step(R"(\] Seat 1 (begins|ends) ([A-Za-z/]+)\.\n)");
    for (auto match = std::sregex_iterator(carried.begin(), carried.end(), step); match != std::sregex_iterator(); ++match) {
        const std::string name = (*match)[2];
        if ((*match)[1] == "begins") {
            ++begun;
            EXPECT_EQ(running[name]++, 0) << name << " began again before it ended";
        } else {
            EXPECT_EQ(running[name]--, 1) << name << " ended without beginning";
        }
    }
    EXPECT_GT(begun, 2u) << carried;
    for (const auto& [name, open] : running) {
        EXPECT_EQ(open, 0) << name << " never ended";
    }
}

TEST_F(TwoProcessSession, AClientKilledMidGameIsDroppedAndTheComputerPlaysItsSeatOn)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(client->waitFor("] World checksum at turn 2: ")) << client->output();
    client->kill();
    ASSERT_EQ(client->end(), 128 + SIGKILL);

    ASSERT_EQ(host->end(), 0) << host->output();
    EXPECT_TRUE(host->logged("] Player disconnected.\n")) << host->output();
    // The seat is no one's now: it is marked as left, and the computer plays it.
    EXPECT_TRUE(host->logged("] Seat 1 left: computer 1, human 0, disconnected 1.\n")) << host->output();
    EXPECT_TRUE(host->logged("] The computer plays seat 1: unit ")) << host->output();
    const std::map<std::uint32_t, std::uint32_t> hostChecksums = host->checksums();
    EXPECT_EQ(hostChecksums.size(), turns) << host->output();
    EXPECT_TRUE(hostChecksums.contains(turns)) << host->output();
    // Up to the kill the two agreed.
    const std::map<std::uint32_t, std::uint32_t> clientChecksums = client->checksums();
    ASSERT_GE(clientChecksums.size(), 2u);
    for (const auto& [turn, checksum] : clientChecksums) {
        EXPECT_EQ(checksum, hostChecksums.at(turn)) << "turn " << turn;
    }
}

} // namespace
} // namespace brennix::network::twoprocesstest
