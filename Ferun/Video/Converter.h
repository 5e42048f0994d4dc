#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ferun::video {

// Keeps a tree of compiled asset files in step with a tree of source files: every source
// whose compiled file is missing or out of date goes to an outside tool, compiled files whose
// source has gone are deleted, and a CRC-32 of every source is remembered in "Checksums.txt"
// in the source tree, so that a source that was only touched is not converted again.
//
// Tools start from an argument vector, never through a shell, so a file named with quotes,
// "$(...)" or ";" reaches the tool as it is named. Runs once at start-up on the main thread.
class Converter {
public:
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    virtual ~Converter();

    // The whole run from the source tree into the destination tree. Does nothing, and says
    // nothing, when the source directory or the tool is missing. File-system failures other
    // than those of deleting stale files throw the standard error naming the operation.
    void convert(const std::filesystem::path& source, const std::filesystem::path& destination);
    // Converts one source file to its target if the up-to-date test says so.
    virtual void convertFile(const std::filesystem::path& sourceFile, std::filesystem::path targetFile) = 0;

    // Deletes the converter's files in the destination (of a source or destination extension)
    // that no source file of the same relative name stands behind, then empty directories.
    void cleanConversionDestination(const std::filesystem::path& source, const std::filesystem::path& destination);
    // Depth first; the directory itself goes when it ends up empty. Links are left alone.
    void removeEmptyDirectories(const std::filesystem::path& directory);
    // Lines "<source path>: <CRC-32>"; lines of sources that are gone are dropped, and so is a
    // line whose checksum is not a number, with a warning: a damaged cache only costs a
    // conversion, never a start.
    void readConversionCache(const std::filesystem::path& file);
    void writeConversionCache(const std::filesystem::path& file) const;

    // Whether the tool is there to run: a path with a directory part must name an executable
    // file; a bare name is looked up on PATH, in-process.
    bool isToolAvailable() const;
    bool isSourceExtension(const std::filesystem::path& extension) const;
    // Whether the path's file name ends with the text, byte for byte.
    static bool fileNameEndsWith(const std::filesystem::path& path, const std::string& text);

    const std::map<std::filesystem::path, std::uint32_t>& getConversionCache() const { return conversionCache; }
    const std::string& getToolPath() const { return toolPath; }

protected:
    Converter(std::vector<std::string> sourceExtensions, std::vector<std::string> destinationExtensions);

    // What the up-to-date test found.
    struct Check {
        // The source must go to the tool.
        bool convert = false;
        // Its target exists and differs from what the source was (logged as "changed").
        bool changed = false;
        std::uint32_t checksum = 0;
    };
    // The up-to-date test: a cached source not newer than its target is up to date; a
    // touched source of unchanged checksum gets the source's time on its target; a target
    // without a cache entry and not older than its source only gets its entry.
    Check checkConversion(const std::filesystem::path& source, const std::filesystem::path& target);
    // Starts the tool with the arguments (the tool first) in the working directory and waits
    // for it; the tool's streams are the program's own. Returns its exit code.
    static int runTool(const std::vector<std::string>& arguments);
    // Records a successful conversion, or warns that the tool failed and keeps the cache.
    void finishConversion(const std::filesystem::path& source, const std::filesystem::path& target, int exitCode,
                          std::uint32_t checksum);

    std::map<std::filesystem::path, std::uint32_t> conversionCache;
    std::string toolPath;
    std::vector<std::string> sourceExtensions;
    // The first is the extension of every compiled file.
    std::vector<std::string> destinationExtensions;
};

} // namespace ferun::video
