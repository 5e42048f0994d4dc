#include "Brennix/World/SaveGame.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/World.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Compressor.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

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

// Writes every byte or answers errno.
int writeAll(int descriptor, const char* data, std::size_t size)
{
    for (std::size_t offset = 0; offset < size;) {
        const ssize_t count = ::write(descriptor, data + offset, size - offset);
        if (count > 0) {
            offset += static_cast<std::size_t>(count);
        } else if (count < 0 && errno != EINTR) {
            return errno;
        } else if (count == 0) {
            return EIO;
        }
    }
    return 0;
}

// The bytes go to a temporary file beside the target, flushed to the disk, which then replaces
// the target in one step: a crash or a full disk never leaves a half-written save, and the
// previous save stays as it was. Answers the reason of a failure, empty on success.
std::string replaceFile(const std::filesystem::path& path, const std::vector<char>& header,
                        const std::vector<char>& body)
{
    const std::string temporary = path.string() + ".part";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    int error = writeAll(descriptor, header.data(), header.size());
    if (error == 0) {
        error = writeAll(descriptor, body.data(), body.size());
    }
    if (error == 0 && ::fsync(descriptor) != 0) {
        error = errno;
    }
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return std::strerror(error);
    }
    return {};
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
    ferun::core::Packet body;
    world.getSerializer().serialize(body, world);
    return std::thread(&SaveGame::writeThreadMain, path, std::move(header), std::move(body), std::move(outcome));
}

void SaveGame::writeThreadMain(std::filesystem::path path, ferun::core::Packet header, ferun::core::Packet world,
                               std::shared_ptr<Outcome> outcome)
{
    std::string error;
    try {
        const std::vector<char> compressed = ferun::core::Compressor().compressData(
            world.getData().data(), world.getSize(), ferun::core::CompressionLevel::Default);
        // The world's bytes are no longer needed while the disk is busy.
        world = ferun::core::Packet();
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
    const std::vector<char> world = ferun::core::Compressor().uncompressData(
        file.getData().data() + headerSize, file.getSize() - headerSize, maxUncompressedSize);
    result.encodeData(world.data(), world.size());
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
