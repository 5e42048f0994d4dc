#pragma once

#include <filesystem>

namespace ferun::core {

// A description of the machine for the log, so that a crash log tells on what hardware
// and system a failure happened: the operating system, each processor, each sound device
// and each video controller, property by property. Read from the system's own files
// (os-release, /proc and /sys); what a machine does not report produces no line.
class System {
public:
    void log() const;
    // The same report from a copy of those files below root ("/" for this machine).
    void log(const std::filesystem::path& root) const;
};

} // namespace ferun::core
