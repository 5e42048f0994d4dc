#include "Ferun/Distribution/EOS/EOS.h"

#include "Ferun/Core/CommandLine.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/EnvironmentManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/SecretMasker.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/EOS/AbsentSDK.h"
#include "Ferun/Distribution/EOS/Matchmaking.h"
#include "Ferun/Distribution/EOS/User.h"

#include <algorithm>
#include <mutex>

namespace ferun::distribution::eos {

using ferun::core::logger;

namespace {

// The library may log from threads of its own, so the secrets it must not repeat are kept
// under a lock of their own.
std::mutex secretsMutex;
std::vector<std::string>& getSecrets()
{
    static std::vector<std::string> secrets;
    return secrets;
}

std::string valueOr(const std::map<std::string, std::string>& environment, const std::string& name,
                    const std::string& fallback)
{
    const auto found = environment.find(name);
    return found == environment.end() ? fallback : found->second;
}

// The portal's switch may stand inside a longer argument; its letter case counts.
bool isLaunchedFromPortal(const std::vector<std::string>& arguments)
{
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument.find("-EpicPortal") != std::string::npos;
    });
}

} // namespace

EOS::EOS(Distribution& distribution) : sdk(std::make_shared<AbsentSDK>()), distribution(distribution) {}

EOS::~EOS()
{
    user.reset();
    matchmaking.reset();
}

void EOS::setSDK(std::shared_ptr<SDK> newSDK)
{
    FERUN_ASSERT(!initialized && !matchmaking);
    FERUN_ASSERT(newSDK != nullptr);
    sdk = std::move(newSDK);
}

void EOS::initialize(const std::string& productID, const std::string& sandboxID, const std::string& clientID,
                     const std::string& clientSecret, const std::string& deploymentID)
{
    FERUN_ASSERT(!initialized);
    ferun::core::Core* core = distribution.getCore();
    FERUN_ASSERT(core != nullptr);
    addSecret(clientSecret);

    core->getEnvironmentManager().set("DISABLE_VK_LAYER_VALVE_steam_fossilize_1", "1");
    core->getEnvironmentManager().set("EOS_OVERLAY_ENABLE_VULKAN_WIN64", "1");

    Result result = sdk->initialize({core->getProject().getName(), ferun::core::Version::getRunning().getString()});
    if (result != success) {
        FERUN_THROW("[EOS] Could not initialize Epic Games Services SDK. " + sdk->resultToString(result) + ".");
    }
    result = sdk->setLogLevel(logLevelWarning);
    if (result != success) {
        FERUN_THROW("[EOS] EOS_Logging_SetLogLevel " + sdk->resultToString(result) + ".");
    }
    result = sdk->setLogCallback(&EOS::onLogMessage);
    if (result != success) {
        FERUN_THROW("[EOS] EOS_Logging_SetCallback " + sdk->resultToString(result) + ".");
    }

    PlatformOptions options;
    options.productID = productID;
    options.sandboxID = sandboxID;
    options.clientID = clientID;
    options.clientSecret = clientSecret;
    options.deploymentID = deploymentID;
    options.isServer = false;
    options.flags = 0;
    options.tickBudgetMilliseconds = 16;
    platform = sdk->createPlatform(options);
    if (!platform) {
        FERUN_THROW("[EOS] Could not initialize Epic Games Services SDK.");
    }
    logger.log("[EOS] Initialized Epic Games Services SDK: " + sdk->getVersion());

    matchmaking = std::make_unique<Matchmaking>(*this);
    user = std::make_unique<User>(*this);
    initialized = true;
}

bool EOS::isRequested(const std::vector<std::string>& arguments, const std::vector<std::string>& instanceLayers,
                      const std::map<std::string, std::string>& environment)
{
    const bool portal = isLaunchedFromPortal(arguments);
    const bool layer = std::find(instanceLayers.begin(), instanceLayers.end(), "VK_LAYER_EOS_Overlay") !=
                       instanceLayers.end();
    const bool overlay = valueOr(environment, "ENABLE_GALAXY_OVERLAY", "0") == "0" ||
                         valueOr(environment, "DISABLE_GALAXY_OVERLAY", "0") == "1";
    return portal && layer && overlay;
}

bool EOS::initializeIfRequested(const std::vector<std::string>& instanceLayers, const Registration& registration)
{
    const std::vector<std::string>& arguments = getArguments();
    if (!isLaunchedFromPortal(arguments)) {
        return false;
    }
    // Asked for by the launcher but not possible in this build: one line says why.
    if (registration.isEmpty()) {
        logger.log("[EOS] This build has no registration with Epic Online Services; the platform stays off.");
        return false;
    }
    const std::string formError = registration.checkForm();
    if (!formError.empty()) {
        FERUN_LOG_WARNING("[EOS] The registration with Epic Online Services is unusable: " + formError +
                          "; the platform stays off.");
        return false;
    }
    const ferun::core::Core* core = distribution.getCore();
    if (core == nullptr || !isRequested(arguments, instanceLayers, core->getEnvironmentManager().getVariables())) {
        return false;
    }
    initialize(registration.productID, registration.sandboxID, registration.clientID, registration.clientSecret,
               registration.deploymentID);
    return true;
}

void EOS::quit()
{
    FERUN_ASSERT(initialized);
    // The copies the feature objects hold go back before the library stops; the objects
    // themselves live on with their ids until the distribution object goes.
    if (user) {
        user->releaseHandles();
    }
    if (matchmaking) {
        matchmaking->releaseHandles();
    }
    sdk->releasePlatform(platform);
    const Result result = sdk->shutdown();
    if (result != success) {
        FERUN_THROW("[EOS] Could not shut down Epic Games Services SDK. " + sdk->resultToString(result) + ".");
    }
    initialized = false;
}

std::string EOS::getLanguage() const
{
    static const std::string option = "-epiclocale=";
    for (const std::string& argument : getArguments()) {
        if (argument.compare(0, option.size(), option) == 0) {
            return argument.substr(option.size());
        }
    }
    return {};
}

const std::vector<std::string>& EOS::getArguments() const
{
    static const std::vector<std::string> none;
    const ferun::core::Core* core = distribution.getCore();
    return core != nullptr ? core->getCommandLine().getArguments() : none;
}

void EOS::onLogMessage(const LogMessage& message)
{
    const std::string line = maskSecrets("[EOS] " + std::string(message.category) + " " +
                                         std::to_string(message.level) + ": " + std::string(message.message));
    if (message.level < logLevelInfo) {
        FERUN_LOG_WARNING(line);
    } else {
        logger.log(line);
    }
}

void EOS::addSecret(const std::string& secret)
{
    if (secret.size() < 8) {
        return;
    }
    std::lock_guard<std::mutex> lock(secretsMutex);
    std::vector<std::string>& secrets = getSecrets();
    if (std::find(secrets.begin(), secrets.end(), secret) == secrets.end()) {
        secrets.push_back(secret);
    }
}

std::string EOS::maskSecrets(std::string text)
{
    {
        std::lock_guard<std::mutex> lock(secretsMutex);
        for (const std::string& secret : getSecrets()) {
            for (std::size_t at = text.find(secret); at != std::string::npos;
                 at = text.find(secret, at + ferun::core::SecretMasker::mask.size())) {
                text.replace(at, secret.size(), ferun::core::SecretMasker::mask);
            }
        }
    }
    return ferun::core::SecretMasker::maskArguments(text);
}

} // namespace ferun::distribution::eos
