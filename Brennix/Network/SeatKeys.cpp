#include "Brennix/Network/SeatKeys.h"

#include "Brennix/Network/CommunicatorMessage.h"
#include "Ferun/Core/AtomicFileWriter.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"

#include <fstream>
#include <system_error>
#include <utility>

namespace brennix::network {

namespace {

// A file's name is at most 255 bytes; a host written within this leaves room for the suffix.
constexpr std::size_t longestSeatKeyFileStem = 200;

bool isKeptInName(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '.' || character == '-';
}

} // namespace

SeatKeys::SeatKeys(std::filesystem::path folder) : folder(std::move(folder)) {}

void SeatKeys::setFolder(std::filesystem::path next)
{
    folder = std::move(next);
    known.clear();
}

std::filesystem::path SeatKeys::getFile(const std::string& host) const
{
    if (folder.empty()) {
        return {};
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string stem;
    for (const char character : host) {
        if (isKeptInName(character)) {
            stem += character;
        } else {
            const auto byte = static_cast<unsigned char>(character);
            stem += '%';
            stem += digits[byte >> 4];
            stem += digits[byte & 0x0F];
        }
        if (stem.size() > longestSeatKeyFileStem) {
            return {};
        }
    }
    return folder / (stem + ".key");
}

std::string SeatKeys::find(const std::string& host)
{
    if (const auto found = known.find(host); found != known.end()) {
        return found->second;
    }
    std::string key;
    if (const std::filesystem::path file = getFile(host); !file.empty()) {
        std::ifstream stream(file, std::ios::binary);
        // A key and its line's end, nothing more: any other content is not read as one.
        char bytes[ferun::core::limits::seatKeyLength + 2] = {};
        stream.read(bytes, sizeof(bytes));
        std::string read(bytes, static_cast<std::size_t>(stream.gcount()));
        if (!read.empty() && read.back() == '\n') {
            read.pop_back();
        }
        if (CommunicatorMessage::isSeatKey(read)) {
            key = std::move(read);
        }
    }
    known[host] = key;
    return key;
}

void SeatKeys::keep(const std::string& host, const std::string& key)
{
    known[host] = key;
    const std::filesystem::path file = getFile(host);
    if (file.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const ferun::core::AtomicFileWriter::Result result =
        ferun::core::AtomicFileWriter::write(file, key + "\n", nullptr, ferun::core::AtomicFileWriter::Access::OwnerOnly);
    if (!result) {
        // The seat is still this run's to take back; only a restart would lose it.
        FERUN_LOG_WARNING("The seat's key could not be kept in " + file.string() + ": " + result.describe());
    }
}

void SeatKeys::forget(const std::string& host)
{
    known[host].clear();
    if (const std::filesystem::path file = getFile(host); !file.empty()) {
        std::error_code error;
        std::filesystem::remove(file, error);
    }
}

} // namespace brennix::network
