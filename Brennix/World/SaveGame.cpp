#include "Brennix/World/SaveGame.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/AtomicFileWriter.h"
#include "Ferun/Core/Compressor.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <fstream>
#include <mutex>
#include <set>

namespace brennix::world {

namespace {

// Headers up to this version carried a set of strings that nothing reads any more; "1.5.1" is
// the last that wrote one, so a writer set to it writes an empty one.
const ferun::core::Version& stringSetVersion()
{
    static const ferun::core::Version version("1.5.1");
    return version;
}

const ferun::core::Version& firstStringSetVersion()
{
    static const ferun::core::Version version("1.5.0");
    return version;
}

// From here on a header carries the data checksum and the mods.
const ferun::core::Version& checksumVersion()
{
    static const ferun::core::Version version("1.5.3");
    return version;
}

// The sizes of the last world written and of its passes, the likely sizes of the next.
std::atomic<std::uint64_t> lastSavedWorldSize{0};
std::array<std::atomic<std::uint64_t>, Serializer::passCount> lastSavedPassSizes{};

// How many times its compressed size the last world saved or loaded was, in sixteenths: a load
// takes room for the world it is likely to inflate to in one piece, sparing the copies of
// growing to it. Generated worlds inflate to seven or eight times their size; until a save or a
// load tells, the guess is a little above that.
constexpr std::uint64_t ratioScale = 16;
std::atomic<std::uint64_t> lastWorldRatio{10 * ratioScale};

void rememberWorldRatio(std::uint64_t worldSize, std::uint64_t compressedSize)
{
    if (compressedSize > 0) {
        lastWorldRatio.store(worldSize * ratioScale / compressedSize, std::memory_order_relaxed);
    }
}

// The likely world of that many compressed bytes, and an eighth more.
std::uint64_t expectedWorldSize(std::uint64_t compressedSize)
{
    const std::uint64_t expected = compressedSize * lastWorldRatio.load(std::memory_order_relaxed) / ratioScale;
    return expected + expected / 8;
}

// The load screen reads this much of every save to list it; nearly every header fits.
constexpr std::uint64_t headerBlockSize = 4096;
// The version number is a short text at the very start of the file.
constexpr std::uint64_t versionBlockSize = 256;

// Up to size bytes from the start of the file (fewer when it is shorter). Throws when the file
// cannot be opened.
std::vector<char> readStart(const std::filesystem::path& path, std::uint64_t size)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        FERUN_THROW("Could not open \"" + path.string() + "\".");
    }
    std::vector<char> bytes(size);
    stream.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
    return bytes;
}

// The bytes replace the target in one step: a crash or a full disk never leaves a half-written
// save, and the previous save stays as it was. Answers the reason of a failure, empty on success.
std::string replaceFile(const std::filesystem::path& path, const ferun::core::PacketBuffer& header,
                        const std::vector<char>& body)
{
    const std::string_view pieces[] = {std::string_view(header.data(), header.size()),
                                       std::string_view(body.data(), body.size())};
    const ferun::core::AtomicFileWriter::Result result = ferun::core::AtomicFileWriter::write(path, pieces);
    return result ? std::string() : std::strerror(result.error);
}

std::string describe(const std::exception& exception)
{
    std::string text = exception.what();
    try {
        std::rethrow_if_nested(exception);
    } catch (const std::exception& nested) {
        text += " " + describe(nested);
    } catch (...) {
    }
    return text;
}

} // namespace

// Each pass is compressed by the writer while the next is being built.
class SaveGame::PassHandOver {
public:
    void put(ferun::core::Packet pass)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            passes.push_back(std::move(pass));
        }
        ready.notify_one();
    }

    // No more passes: the world is complete, or building it failed and nothing is written.
    void close(bool complete)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            closed = true;
            abandoned = !complete;
        }
        ready.notify_one();
    }

    // Waits for the next pass; false once every pass is taken, or when the save was given up.
    bool take(ferun::core::Packet& pass)
    {
        std::unique_lock<std::mutex> lock(mutex);
        ready.wait(lock, [this] { return !passes.empty() || closed; });
        if (abandoned || passes.empty()) {
            return false;
        }
        pass = std::move(passes.front());
        passes.pop_front();
        return true;
    }

    bool isAbandoned() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return abandoned;
    }

private:
    mutable std::mutex mutex;
    std::condition_variable ready;
    std::deque<ferun::core::Packet> passes;
    bool closed = false;
    bool abandoned = false;
};

void SaveGame::writeThreadMain(std::filesystem::path path, ferun::core::Packet header,
                               std::shared_ptr<PassHandOver> passes, std::shared_ptr<Outcome> outcome,
                               std::uint64_t expectedSize)
{
    std::string error;
    try {
        ferun::core::Compressor::Stream stream(ferun::core::CompressionLevel::Default, expectedSize);
        ferun::core::Packet pass;
        std::uint64_t worldSize = 0;
        while (passes->take(pass)) {
            stream.add(pass.getData().data(), pass.getSize());
            worldSize += pass.getSize();
            pass = ferun::core::Packet();
        }
        if (passes->isAbandoned()) {
            if (outcome != nullptr) {
                outcome->error = "the world could not be written";
                outcome->done.store(true, std::memory_order_release);
            }
            return;
        }
        const std::vector<char> compressed = stream.finish();
        rememberWorldRatio(worldSize, compressed.size());
        error = replaceFile(path, header.getData(), compressed);
        if (error.empty()) {
            ferun::core::logger.log("Game saved (" + std::to_string(toKilobytes(header.getSize() + compressed.size())) +
                                    " kB).");
        }
    } catch (const std::exception& exception) {
        error = describe(exception);
    } catch (...) {
        error = "unknown error";
    }
    if (!error.empty()) {
        FERUN_LOG_WARNING("Error saving game to \"" + path.string() + "\": " + error);
    }
    if (outcome != nullptr) {
        outcome->error = error;
        outcome->done.store(true, std::memory_order_release);
    }
}

SaveGame::Header::Header(const World& world)
    : version(ferun::core::Version::getRunning()), playerName(world.getControlledPlayer().getName()),
      turn(static_cast<std::int32_t>(world.getWorldParameters().getTurn())), checksum(world.getDataChecksum()),
      mods(world.getWorldParameters().mods)
{
}

void SaveGame::Header::serialize(ferun::core::Packet& packet) const
{
    version.serialize(packet);
    packet.encode(playerName);
    packet.encode(turn);
    if (version == stringSetVersion()) {
        packet.encode(std::uint32_t{0});
    }
    packet.encode(checksum);
    packet.encode(mods);
}

void SaveGame::Header::deserialize(ferun::core::Packet& packet)
{
    *this = Header();
    version.deserializeIfSupported(packet);
    if (!packet.isValid() || !version.isSupported()) {
        return;
    }
    packet.decode(playerName);
    packet.decode(turn);
    if (version == firstStringSetVersion() || version == stringSetVersion()) {
        std::set<std::string> retired;
        packet.decode(retired);
    }
    if (version >= checksumVersion()) {
        packet.decode(checksum);
        packet.decode(mods);
    }
}

std::thread SaveGame::save(const std::filesystem::path& path, World& world, std::shared_ptr<Outcome> outcome)
{
    ferun::core::Packet header;
    Header(world).serialize(header);
    auto passes = std::make_shared<PassHandOver>();
    std::thread writer(&SaveGame::writeThreadMain, path, std::move(header), passes, std::move(outcome),
                       lastSavedWorldSize.load(std::memory_order_relaxed));
    std::uint64_t size = 0;
    Serializer& serializer = world.getSerializer();
    const int previousPass = serializer.getPass();
    try {
        // The passes one by one, each into a packet of its own: laid end to end they are the
        // bytes of the serializer's five-pass run.
        for (int pass = 1; pass <= Serializer::passCount; ++pass) {
            // A game's saves grow slowly: room for the pass's bytes of the last save and an
            // eighth more spares the packet the copies of growing to its size.
            std::atomic<std::uint64_t>& last = lastSavedPassSizes[static_cast<std::size_t>(pass - 1)];
            const std::uint64_t expected = last.load(std::memory_order_relaxed);
            ferun::core::Packet bytes;
            bytes.getData().reserve(static_cast<std::size_t>(expected + expected / 8));
            serializer.setPass(pass);
            world.serialize(bytes);
            last.store(bytes.getSize(), std::memory_order_relaxed);
            size += bytes.getSize();
            passes->put(std::move(bytes));
        }
    } catch (...) {
        serializer.setPass(previousPass);
        passes->close(false);
        writer.join();
        throw;
    }
    serializer.setPass(previousPass);
    passes->close(true);
    lastSavedWorldSize.store(size, std::memory_order_relaxed);
    return writer;
}

ferun::core::Packet SaveGame::load(const std::filesystem::path& path, std::uint64_t maxUncompressedSize)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        FERUN_THROW("Could not open \"" + path.string() + "\".");
    }
    ferun::core::Packet file(stream);
    Header header;
    header.deserialize(file);
    if (!file.isValid()) {
        FERUN_THROW("\"" + path.string() + "\" is not a saved game.");
    }
    const std::uint64_t headerSize = file.getDecodePosition();
    ferun::core::Packet result;
    result.encodeData(file.getData().data(), headerSize);
    // A version this program cannot read ends the header after its number; the loader refuses
    // it from the version alone, so nothing further is inflated.
    if (!header.version.isSupported()) {
        return result;
    }
    // The world is inflated straight behind the header, in the packet the loader reads.
    const std::uint64_t compressedSize = file.getSize() - headerSize;
    try {
        ferun::core::Compressor().uncompressDataOnto(result.getData(), file.getData().data() + headerSize, compressedSize,
                                                     expectedWorldSize(compressedSize), maxUncompressedSize);
    } catch (const ferun::core::Exception&) {
        FERUN_THROW("The saved game \"" + path.string() + "\" is damaged.");
    }
    rememberWorldRatio(result.getSize() - headerSize, compressedSize);
    return result;
}

SaveGame::Header SaveGame::loadHeader(const std::filesystem::path& path)
{
    std::uint64_t size = headerBlockSize;
    for (;;) {
        ferun::core::Packet packet;
        const std::vector<char> bytes = readStart(path, size);
        packet.encodeData(bytes.data(), bytes.size());
        Header header;
        header.deserialize(packet);
        if (packet.isValid()) {
            return header;
        }
        // Only a header cut off by the block's end is worth another look, and only up to the
        // longest header a save may have.
        if (bytes.size() < size || size >= ferun::core::limits::maxSaveHeaderSize) {
            return Header();
        }
        size = std::min<std::uint64_t>(size * 4, ferun::core::limits::maxSaveHeaderSize);
    }
}

ferun::core::Version SaveGame::loadVersion(const std::filesystem::path& path)
{
    const std::vector<char> bytes = readStart(path, versionBlockSize);
    const auto end = std::find(bytes.begin(), bytes.end(), '\0');
    if (end == bytes.end()) {
        return ferun::core::Version();
    }
    return ferun::core::Version(std::string(bytes.begin(), end));
}

} // namespace brennix::world
