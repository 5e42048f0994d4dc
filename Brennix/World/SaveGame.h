#pragma once

#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Serializable.h"
#include "Ferun/Core/Version.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class World;

// A saved game is one file: a short header that stays uncompressed, so the load screen lists
// saves without inflating them, and right after it one zlib stream of the world's five-pass
// packet. Building both packets happens on the caller's thread, so the file holds the world of
// that moment; compressing and writing happen on a thread of the save's own, so the game never
// waits for the disk.
class SaveGame {
public:
    // What a save file says about itself. Also the first part of the message that hands a
    // joining client the whole world.
    class Header : public ferun::core::Serializable {
    public:
        // Empty, for reading.
        Header() = default;
        // The running version, the controlled player's name ("Entity does not exist." when
        // nobody is controlled), the turn, the data checksum and the active mods.
        explicit Header(const World& world);

        // The version in its save form, the player's name, the turn, an empty string set for
        // "1.5.1" only, then the checksum and the mods. Reading stops after the version number
        // when this program does not support it; older versions lack what they never held.
        using ferun::core::Serializable::deserialize;
        void serialize(ferun::core::Packet& packet) const override;
        void deserialize(ferun::core::Packet& packet) override;

        ferun::core::Version version;
        std::string playerName;
        std::int32_t turn = 0;
        std::uint32_t checksum = 0;
        std::vector<std::string> mods;
    };

    // How a save's writing ended, filled in by the writer before it sets done.
    struct Outcome {
        std::atomic<bool> done{false};
        // Empty when the file is in place.
        std::string error;
    };

    // Builds the header and the world's packet now, on this thread, and has a writer thread
    // compress and write them. The writer starts first and compresses each of the world's
    // passes while the next is being built, so the file is complete soon after the last pass;
    // when building the world fails, the writer is stopped and joined, nothing is written, and
    // the failure is thrown. The caller keeps the thread and joins it; the outcome, when given,
    // is filled in by the writer.
    static std::thread save(const std::filesystem::path& path, World& world,
                            std::shared_ptr<Outcome> outcome = nullptr);
    // The header's bytes followed by the inflated world, read position 0. A file that is not a
    // save throws; so does one whose world is cut short, followed by other bytes or inflates
    // past the limit, with the file named and called damaged.
    static ferun::core::Packet load(const std::filesystem::path& path,
                                    std::uint64_t maxUncompressedSize = ferun::core::limits::maxSavedWorldSize);
    // The header alone, read from the file's first block and, for a header longer than that
    // (a long list of mods), from more of the file up to a limit. A file that holds no
    // readable header gives a header of an empty, unsupported version.
    static Header loadHeader(const std::filesystem::path& path);
    // The version number alone: the text before the first zero byte of the file's first 256
    // bytes; an empty version when there is none.
    static ferun::core::Version loadVersion(const std::filesystem::path& path);

    // A size as the log shows it: bytes / 1000 taken to the nearest integer, halves up.
    static std::uint64_t toKilobytes(std::uint64_t bytes) { return (bytes + 500) / 1000; }

    // The extension of save files.
    static constexpr const char* extension = ".BrennixSave";

private:
    // The world's passes on their way from the thread that builds them to the writer.
    class PassHandOver;

    // The writer thread's body: compresses the world's passes into one stream as they arrive;
    // the header's bytes and that stream go to a temporary file beside the target, which is
    // renamed into place only when every byte was written, so a failed save keeps the previous
    // file at that path. A save given up before its world was complete writes nothing. Nothing
    // escapes: a failure is logged as a warning and recorded in the outcome.
    static void writeThreadMain(std::filesystem::path path, ferun::core::Packet header,
                                std::shared_ptr<PassHandOver> passes, std::shared_ptr<Outcome> outcome,
                                std::uint64_t expectedSize);
};

} // namespace brennix::world
