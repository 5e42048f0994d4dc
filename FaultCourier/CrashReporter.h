#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace ferun::core {
class Core;
} // namespace ferun::core

namespace faultcourier {

// The crash-report program: started by the game after a crash with the path of the game's
// log, it writes a redacted copy of that log beside it and uploads it to the report server.
// It takes the company and project names from the folders above the log, so it follows
// whichever game started it and holds no product name of its own.
class CrashReporter {
public:
    static constexpr const char* executableName = "FaultCourier";
    // The report server's base address, ending in a slash; overrides the build setting.
    static constexpr const char* serverAddressKey = "Network/ReportServerAddress";

    CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;
    ~CrashReporter();

    // Sets up the engine with this program's own log and loads the game's configuration.
    void initialize(int argc, char** argv, char** envp);
    // Writes the game's log followed by this program's own log, redacted, to the error log.
    void createReport();
    // Uploads the error log unless the user opted out or a report went out shortly before.
    void sendReport();

    const std::filesystem::path& getGameLogPath() const { return gameLogPath; }
    const std::filesystem::path& getErrorLogPath() const { return errorLogPath; }
    // The base address followed by the lower-cased project name and "/upload/error";
    // empty when no base address is set.
    std::string getUploadAddress() const;
    // The report server's reply as it may be logged: every control character and byte that
    // is no UTF-8 escaped.
    static std::string describeReply(std::string_view reply);

private:
    std::filesystem::path gameLogPath;
    std::filesystem::path errorLogPath;
    std::unique_ptr<ferun::core::Core> core;
};

} // namespace faultcourier
