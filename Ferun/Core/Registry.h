#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace ferun::core {

// Small text values of the machine's configuration. On this platform a key is a folder
// below a root and a value is a file in it, read as text; the machine's identity lives in
// localMachine's "machine-id".
class Registry {
public:
    static const std::filesystem::path localMachine;
    // A value larger than this is refused rather than cut.
    static constexpr std::size_t valueSize = 512;

    // The value's text up to its first zero byte, without the line break that ends the
    // file. keyPath may use '\' or '/' and may be empty; valueName is one file name.
    static std::string get(const std::filesystem::path& root, const std::string& keyPath, const std::string& valueName);
};

} // namespace ferun::core
