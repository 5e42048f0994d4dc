#include "Ferun/Distribution/Steam/Steam.h"

#include "Ferun/Core/Logger.h"

namespace ferun::distribution::steam {

bool Steam::initialize()
{
    started = false;
    ferun::core::logger.logError("[Steam] Could not initialize Steamworks: no client is running.");
    return started;
}

void Steam::quit()
{
    started = false;
}

void Steam::markContentCorrupt(bool)
{
    if (started) {
        ferun::core::logger.log("[Steam] Marked content corrupt.");
    }
}

} // namespace ferun::distribution::steam
