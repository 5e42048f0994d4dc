#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace ferun::core {

// Replaces a file's content in one step: the bytes go to a new temporary file beside the
// target ("<name>.tmp-" and six random letters), are flushed to the disk, and the temporary is
// renamed over the target, after which the folder is flushed too. A crash, a kill or a full
// disk leaves either the old content or the new one, never a mix, and a second program writing
// the same file at once gets a temporary of its own. A symbolic link is written through: the
// file it points to gets the new content and the link stays a link.
class AtomicFileWriter {
public:
    // The step that failed, so a caller can word its message as before.
    enum class Step { None, Create, Write, Replace };

    struct Result {
        // errno of the failure; 0 on success. ECANCELED when the caller's check refused the
        // replacement.
        int error = 0;
        Step step = Step::None;
        // The target holds the new content; also true when only the flush of the folder failed
        // afterwards, which leaves the replacement visible but not known to be on the disk.
        bool replaced = false;

        explicit operator bool() const { return error == 0; }
        // The system's text of the error.
        std::string describe() const;
    };

    // Who may read the new content: as the target allowed (a new file as any new one, the umask
    // applying), or the user alone (0600 from the temporary's creation on, whatever the target
    // had), for a secret such as a key.
    enum class Access { AsTarget, OwnerOnly };

    // Asked after the new bytes are on the disk and before they replace the target; false
    // abandons the write (the temporary is removed). Called without any lock of the writer's.
    using ReplaceCheck = bool (*)();

    // Length of the temporary's random suffix and the marker before it, for callers that clean
    // up after an interrupted write.
    static constexpr std::string_view temporaryMarker = ".tmp-";
    static constexpr std::size_t temporarySuffixLength = 6;

    // Writes the pieces one after the other as the target's new content. An existing target
    // keeps its permission bits; a new one gets those of any new file (the umask applies).
    static Result write(const std::filesystem::path& target, std::span<const std::string_view> pieces,
                        ReplaceCheck mayReplace = nullptr, Access access = Access::AsTarget);
    static Result write(const std::filesystem::path& target, std::string_view bytes, ReplaceCheck mayReplace = nullptr,
                        Access access = Access::AsTarget);
    // The same write to a target that is no symbolic link (resolved by the caller), with
    // nothing but system calls and buffers on the stack: no heap, no lock. For the crash
    // path, which may run on a thread that was stopped inside the allocator.
    static Result writeResolved(const char* target, std::span<const std::string_view> pieces,
                                ReplaceCheck mayReplace = nullptr, Access access = Access::AsTarget);

    // The file a chain of symbolic links ends at (relative links resolved against the folder of
    // the link); the path itself when it is no link. Gives up after 40 links.
    static std::filesystem::path resolveLinks(std::filesystem::path path);
    // The same into a buffer of PATH_MAX bytes, with system calls only; false when the path
    // or a link is too long to hold.
    static bool resolveLinks(const char* path, char* resolved);
};

} // namespace ferun::core
