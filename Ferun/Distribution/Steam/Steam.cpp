#include "Ferun/Distribution/Steam/Steam.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Steam/AbsentSDK.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/Distribution/Steam/Mods.h"
#include "Ferun/Distribution/Steam/User.h"
#include "Ferun/Distribution/Steam/UserStats.h"

namespace ferun::distribution::steam {

using ferun::core::logger;

namespace {

// Logged by the terminate function of a crashed game, on a thread that may hold the heap's
// lock: the line is made at start-up.
const std::string markedContentCorruptLine = "[Steam] Marked content corrupt.";

} // namespace

Steam::Steam(Distribution& distribution) : sdk(std::make_shared<AbsentSDK>()), distribution(distribution) {}

Steam::~Steam()
{
    userStats.reset();
    user.reset();
    mods.reset();
    matchmaking.reset();
}

void Steam::setSDK(std::shared_ptr<SDK> newSDK)
{
    FERUN_ASSERT(!initialized && !matchmaking);
    FERUN_ASSERT(newSDK != nullptr);
    sdk = std::move(newSDK);
}

void Steam::initialize()
{
    if (!sdk->init()) {
        logger.log("[Steam] Could not initialize Steamworks SDK.");
        return;
    }
    sdk->setWarningMessageHook(&Steam::onWarningMessage);
    appID = sdk->getAppID();
    // An object left from before goes before its successor registers, so no notification
    // reaches both.
    matchmaking.reset();
    matchmaking = std::make_unique<Matchmaking>(*this);
    mods.reset();
    mods = std::make_unique<Mods>(*this);
    user.reset();
    user = std::make_unique<User>(*this);
    userStats.reset();
    userStats = std::make_unique<UserStats>(*this);
    initialized = true;
    logger.log("[Steam] Initialized Steamworks.");
}

void Steam::quit() { sdk->shutdown(); }

void Steam::markContentCorrupt(bool missingFilesOnly)
{
    sdk->markContentCorrupt(missingFilesOnly);
    logger.log(markedContentCorruptLine);
}

std::string Steam::getLanguage() const { return sdk->getCurrentGameLanguage(); }

void Steam::onWarningMessage(int severity, const char* text)
{
    const std::string line = "[Steam] " + std::string(text != nullptr ? text : "");
    if (severity == 0) {
        logger.log(line);
    } else {
        FERUN_LOG_WARNING(line);
    }
}

} // namespace ferun::distribution::steam
