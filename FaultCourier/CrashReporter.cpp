#include "FaultCourier/CrashReporter.h"

#include "FaultCourier/Redactor.h"
#include "FaultCourier/UploadPolicy.h"
#include "Ferun/Core/CommandLine.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Executable.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/SecretMasker.h"
#include "Ferun/Core/System.h"
#include "Ferun/Network/WebRequest.h"
#include "Ferun/Network/WebTransfer.h"

#include <boost/locale/conversion.hpp>

#include <system_error>
#include <typeinfo>

#ifndef FERUN_REPORT_SERVER_ADDRESS
#define FERUN_REPORT_SERVER_ADDRESS ""
#endif

namespace faultcourier {

using ferun::core::logger;

namespace {

constexpr const char* uploadPath = "/upload/error";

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

    logger.log(core->getExecutable().getPath().string() + " " +
               ferun::core::SecretMasker::joinMaskedArguments(core->getCommandLine().getArguments()));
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

    // Read, redacted and written as a stream: the memory taken does not grow with the log.
    const std::string* userName = core->getConfiguration().find("General/UserName");
    const Redactor redactor(core->getProject().getDocumentsPath(), userName != nullptr ? *userName : std::string());
    redactor.redactFiles({gameLogPath, logger.getLogDirectory() / logger.getLogFile()}, errorLogPath);
}

std::string CrashReporter::describeReply(std::string_view reply)
{
    // The reply is the server's text: it may not forge log lines nor reach a terminal as
    // control sequences. Control characters, C1 controls and bytes that are no UTF-8 are
    // written as \xNN, and the backslash as \\.
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(reply.size());
    const auto escape = [&text](unsigned char byte) {
        text += "\\x";
        text += hexDigits[byte >> 4];
        text += hexDigits[byte & 0x0F];
    };
    for (std::size_t position = 0; position < reply.size();) {
        const auto byte = static_cast<unsigned char>(reply[position]);
        if (byte == '\\') {
            text += "\\\\";
            ++position;
            continue;
        }
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) {
                escape(byte);
            } else {
                text += static_cast<char>(byte);
            }
            ++position;
            continue;
        }
        // The length of a well-formed UTF-8 sequence starting here, or 0.
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
            codePoint = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            codePoint = byte & 0x0F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            codePoint = byte & 0x07;
        }
        bool wellFormed = length > 0 && position + length <= reply.size();
        for (std::size_t index = 1; wellFormed && index < length; ++index) {
            const auto next = static_cast<unsigned char>(reply[position + index]);
            wellFormed = (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        wellFormed = wellFormed && codePoint >= smallest[length] && codePoint <= 0x10FFFF &&
                     !(codePoint >= 0xD800 && codePoint <= 0xDFFF) && !(codePoint >= 0x80 && codePoint <= 0x9F);
        if (!wellFormed) {
            escape(byte);
            ++position;
            continue;
        }
        text.append(reply.substr(position, length));
        position += length;
    }
    return text;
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

    // The time is stored before the upload: a game that crashes again while a slow upload
    // runs finds it and waits the pause. Only this key is written, into the file as it is
    // now, so whatever the game saved since this program started stays.
    configuration.saveValues({{UploadPolicy::sentAtKey, std::to_string(UploadPolicy::toSeconds(now))}});

    logger.log("Sending error log ...");
    std::string response;
    std::uint64_t responseSize = 0;
    {
        ferun::network::WebTransfer transfer;
        ferun::network::WebRequest request(address);
        request.method = ferun::network::WebRequest::Method::POST;
        request.verifyPeer = true;
        // Sent from the file as it is read: the upload takes no memory of its size.
        request.bodyFile = errorLogPath;
        request.maxResponseSize = ferun::core::limits::maxReportReplySize;
        transfer.send(request, response);
        responseSize = transfer.getResponseSize();
    }
    logger.log(describeReply(response));
    if (responseSize > response.size()) {
        logger.log("The reply had " + std::to_string(responseSize) + " bytes; the first " +
                   std::to_string(response.size()) + " are logged.");
    }
}

} // namespace faultcourier
