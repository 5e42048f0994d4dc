#include "Ferun/Core/AtomicFileWriter.h"

#include "Ferun/Core/SystemErrorInterpreter.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace ferun::core {

namespace {

std::string makeTemporarySuffix()
{
    static constexpr std::string_view characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[AtomicFileWriter::temporarySuffixLength] = {};
    if (::getrandom(random, sizeof(random), GRND_NONBLOCK) != static_cast<ssize_t>(sizeof(random))) {
        static std::atomic<unsigned> counter{0};
        const unsigned long long seed = static_cast<unsigned long long>(::getpid()) * 1000003u + ++counter;
        for (std::size_t index = 0; index < sizeof(random); ++index) {
            random[index] = static_cast<unsigned char>(seed >> (index * 5));
        }
    }
    std::string suffix;
    for (const unsigned char byte : random) {
        suffix += characters[byte % characters.size()];
    }
    return suffix;
}

// Writes every byte or answers errno.
int writeAll(int descriptor, std::string_view bytes)
{
    for (std::size_t offset = 0; offset < bytes.size();) {
        const ssize_t count = ::write(descriptor, bytes.data() + offset, bytes.size() - offset);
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

// The rename is only durable once the folder's entry is on the disk too. File systems that
// cannot flush a folder answer EINVAL; that is no failure of the write.
int syncFolder(const std::filesystem::path& folder)
{
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno;
    }
    int error = ::fsync(descriptor) == 0 || errno == EINVAL ? 0 : errno;
    ::close(descriptor);
    return error;
}

} // namespace

std::string AtomicFileWriter::Result::describe() const
{
    return SystemErrorInterpreter::getErrorMessage(static_cast<std::uint32_t>(error));
}

AtomicFileWriter::Result AtomicFileWriter::write(const std::filesystem::path& target, std::string_view bytes,
                                                 ReplaceCheck mayReplace)
{
    return write(target, std::span<const std::string_view>(&bytes, 1), mayReplace);
}

AtomicFileWriter::Result AtomicFileWriter::write(const std::filesystem::path& linkOrTarget,
                                                 std::span<const std::string_view> pieces, ReplaceCheck mayReplace)
{
    // The temporary goes beside the file the links end at: a rename over the link itself
    // would replace the link with a plain file.
    const std::filesystem::path target = resolveLinks(linkOrTarget);
    struct stat existing {};
    const bool hasMode = ::stat(target.c_str(), &existing) == 0;
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary = target.string() + std::string(temporaryMarker) + makeTemporarySuffix();
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor < 0 && errno != EEXIST) {
            break;
        }
    }
    if (descriptor < 0) {
        return {errno, Step::Create};
    }
    int error = 0;
    for (const std::string_view piece : pieces) {
        if (error == 0) {
            error = writeAll(descriptor, piece);
        }
    }
    if (error == 0 && hasMode && ::fchmod(descriptor, existing.st_mode & 07777) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(descriptor) != 0) {
        error = errno;
    }
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    Step step = Step::Write;
    if (error == 0) {
        step = Step::Replace;
        if (mayReplace != nullptr && !mayReplace()) {
            error = ECANCELED;
        } else if (::rename(temporary.c_str(), target.c_str()) != 0) {
            error = errno;
        }
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return {error, step};
    }
    if (const int syncError = syncFolder(target.parent_path()); syncError != 0) {
        return {syncError, Step::Replace, true};
    }
    return {0, Step::None, true};
}

std::filesystem::path AtomicFileWriter::resolveLinks(std::filesystem::path path)
{
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)) || error) {
            return path;
        }
        const std::filesystem::path link = std::filesystem::read_symlink(path, error);
        if (error) {
            return path;
        }
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

} // namespace ferun::core
