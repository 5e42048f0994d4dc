#include "FaultCourier/CrashReporter.h"

#include "FaultCourier/Redactor.h"
#include "FaultCourier/UploadPolicy.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Executable.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/SecretMasker.h"
#include "Ferun/Core/System.h"
#include "Ferun/Network/WebRequest.h"
#include "Ferun/Network/WebTransfer.h"

#include <boost/locale/conversion.hpp>

#include <fstream>
#include <sstream>
#include <system_error>
#include <typeinfo>

#ifndef FERUN_REPORT_SERVER_ADDRESS
#define FERUN_REPORT_SERVER_ADDRESS ""
#endif

namespace faultcourier {

using ferun::core::logger;

namespace {

constexpr const char* uploadPath = "/upload/error";

// The whole file, or nothing when it cannot be read.
std::string readText(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return {};
    }
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

std::string toLowerCase(const std::string& text)
{
    try {
        return boost::locale::to_lower(text, std::locale());
    } catch (const std::bad_cast&) {
        // The global locale was not made by the locale generator: ASCII is what is left.
        std::string lower = text;
        for (char& character : lower) {
            if (character >= 'A' && character <= 'Z') {
                character = static_cast<char>(character - 'A' + 'a');
            }
        }
        return lower;
    }
}

} // namespace

CrashReporter::CrashReporter() = default;

CrashReporter::~CrashReporter() = default;

void CrashReporter::initialize(int argc, char** argv, char** envp)
{
    ferun::core::Core::setUTF8Locale();
    FERUN_ASSERT(argc >= 2);
    // Made absolute before the program's own folder becomes the working directory.
    gameLogPath = std::filesystem::absolute(argv[1]).lexically_normal();
    const std::filesystem::path projectPath = gameLogPath.parent_path().parent_path();

    ferun::core::CoreParameters parameters;
    parameters.argc = argc;
    parameters.argv = argv;
    parameters.envp = envp;
    parameters.executableName = executableName;
    parameters.companyName = projectPath.parent_path().filename().string();
    parameters.projectName = projectPath.filename().string();
    // A crash of the crash reporter never starts another one.
    parameters.startCrashReporter = false;
    parameters.crashMessage = "$executableName has encountered a problem and needs to close.";
    core.reset();
    core = std::make_unique<ferun::core::Core>(parameters);

    const ferun::core::Project& project = core->getProject();
    logger.setLogDirectory(project.getUserDataPath() / "Logs");
    logger.setLogFile(std::string(executableName) + ".log");

    std::string commandLine = core->getExecutable().getPath().string() + " ";
    for (int argument = 1; argument < argc; ++argument) {
        commandLine += std::string(argv[argument]) + " ";
    }
    logger.log(ferun::core::SecretMasker::maskArguments(commandLine));
    logger.log("User data path: " + project.getUserDataPath().string());
    core->getSystem().log();

    ferun::core::Configuration& configuration = core->getConfiguration();
    configuration.setDirectory(project.getUserDataPath() / "Configuration");
    configuration.setFileName(project.getName() + ".xml");
    configuration.load();
}

void CrashReporter::createReport()
{
    errorLogPath = gameLogPath;
    errorLogPath.replace_extension("error.log");
    logger.log("Creating error log: " + errorLogPath.string() + " ...");

    // A report of an earlier crash is replaced, never appended to.
    std::error_code error;
    if (std::filesystem::exists(errorLogPath, error)) {
        std::filesystem::remove(errorLogPath, error);
    }
    if (error) {
        FERUN_LOG_WARNING(error.message());
    }

    std::string report = readText(gameLogPath);
    report += readText(logger.getLogDirectory() / logger.getLogFile());

    const std::string* userName = core->getConfiguration().find("General/UserName");
    const Redactor redactor(core->getProject().getDocumentsPath(), userName != nullptr ? *userName : std::string());
    redactor.redact(report);

    std::ofstream stream(errorLogPath, std::ios::binary | std::ios::trunc);
    if (stream) {
        stream << report;
    }
}

std::string CrashReporter::getUploadAddress() const
{
    std::string base = FERUN_REPORT_SERVER_ADDRESS;
    if (core == nullptr) {
        return {};
    }
    {
        if (const std::string* configured = core->getConfiguration().find(serverAddressKey);
            configured != nullptr && !configured->empty()) {
            base = *configured;
        }
    }
    if (base.empty()) {
        return {};
    }
    if (base.back() != '/') {
        base += '/';
    }
    return base + toLowerCase(core->getProject().getName()) + uploadPath;
}

void CrashReporter::sendReport()
{
    using Decision = UploadPolicy::Decision;
    ferun::core::Configuration& configuration = core->getConfiguration();
    const auto now = UploadPolicy::Clock::now();
    if (UploadPolicy::decide(configuration.find(UploadPolicy::autoSendKey), configuration.find(UploadPolicy::sentAtKey),
                             now) != Decision::Send) {
        return;
    }
    const std::string address = getUploadAddress();
    if (address.empty()) {
        logger.log(std::string("No report server address is set (") + serverAddressKey +
                   "). The error log stays on this machine.");
        return;
    }

    logger.log("Sending error log ...");
    std::string response;
    {
        ferun::network::WebTransfer transfer;
        ferun::network::WebRequest request(address);
        request.method = ferun::network::WebRequest::Method::POST;
        request.verifyPeer = true;
        request.setBodyFromFile(errorLogPath);
        transfer.send(request, response);
    }
    logger.log(response);

    // Also after a failed attempt, so that a game crashing in a loop waits the pause.
    configuration.set(UploadPolicy::sentAtKey, std::to_string(UploadPolicy::toSeconds(now)));
    configuration.save();
}

} // namespace faultcourier
