#include "Ferun/Core/AtomicFileWriter.h"

#include "Ferun/Core/SystemErrorInterpreter.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace ferun::core {

namespace {

// Six random letters and digits, terminated, into suffix.
void makeTemporarySuffix(char* suffix)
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
    for (std::size_t index = 0; index < sizeof(random); ++index) {
        suffix[index] = characters[random[index] % characters.size()];
    }
    suffix[sizeof(random)] = '\0';
}

// Copies text behind the first used characters of a PATH_MAX buffer; false when it does not fit.
bool appendText(char* buffer, std::size_t& used, std::string_view text)
{
    if (used + text.size() >= PATH_MAX) {
        return false;
    }
    std::memcpy(buffer + used, text.data(), text.size());
    used += text.size();
    buffer[used] = '\0';
    return true;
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
int syncFolder(const char* folder)
{
    const int descriptor = ::open(folder[0] == '\0' ? "." : folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
                                                 ReplaceCheck mayReplace, Access access)
{
    return write(target, std::span<const std::string_view>(&bytes, 1), mayReplace, access);
}

AtomicFileWriter::Result AtomicFileWriter::write(const std::filesystem::path& linkOrTarget,
                                                 std::span<const std::string_view> pieces, ReplaceCheck mayReplace,
                                                 Access access)
{
    // The temporary goes beside the file the links end at: a rename over the link itself
    // would replace the link with a plain file.
    const std::filesystem::path target = resolveLinks(linkOrTarget);
    if (target.native().size() >= PATH_MAX) {
        return {ENAMETOOLONG, Step::Create};
    }
    return writeResolved(target.c_str(), pieces, mayReplace, access);
}

AtomicFileWriter::Result AtomicFileWriter::writeResolved(const char* target, std::span<const std::string_view> pieces,
                                                         ReplaceCheck mayReplace, Access access)
{
    const bool ownerOnly = access == Access::OwnerOnly;
    struct stat existing {};
    const bool hasMode = ::stat(target, &existing) == 0;
    char temporary[PATH_MAX];
    std::size_t prefixLength = 0;
    if (!appendText(temporary, prefixLength, target) || !appendText(temporary, prefixLength, temporaryMarker) ||
        prefixLength + temporarySuffixLength >= PATH_MAX) {
        return {ENAMETOOLONG, Step::Create};
    }
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        makeTemporarySuffix(temporary + prefixLength);
        descriptor = ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, ownerOnly ? 0600 : 0666);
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
    // A secret's file is the user's alone even where the umask or the old file allowed more.
    if (error == 0 && (ownerOnly || hasMode) && ::fchmod(descriptor, ownerOnly ? 0600 : existing.st_mode & 07777) != 0) {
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
        } else if (::rename(temporary, target) != 0) {
            error = errno;
        }
    }
    if (error != 0) {
        ::unlink(temporary);
        return {error, step};
    }
    // The folder of the target: everything before its last separator.
    char folder[PATH_MAX];
    const char* separator = std::strrchr(target, '/');
    const std::size_t folderLength = separator == nullptr ? 0 : (separator == target ? 1 : separator - target);
    std::memcpy(folder, target, folderLength);
    folder[folderLength] = '\0';
    if (const int syncError = syncFolder(folder); syncError != 0) {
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

bool AtomicFileWriter::resolveLinks(const char* path, char* resolved)
{
    std::size_t used = 0;
    resolved[0] = '\0';
    if (!appendText(resolved, used, path)) {
        return false;
    }
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (::lstat(resolved, &status) != 0 || !S_ISLNK(status.st_mode)) {
            return true;
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(resolved, link, sizeof(link) - 1);
        if (length < 0) {
            return true;
        }
        if (static_cast<std::size_t>(length) >= sizeof(link) - 1) {
            return false;
        }
        link[length] = '\0';
        if (link[0] == '/') {
            used = 0;
        } else {
            // Relative to the folder of the link: keep everything up to its last separator.
            const char* separator = std::strrchr(resolved, '/');
            used = separator == nullptr ? 0 : static_cast<std::size_t>(separator - resolved) + 1;
        }
        resolved[used] = '\0';
        if (!appendText(resolved, used, link)) {
            return false;
        }
    }
    return true;
}

} // namespace ferun::core

