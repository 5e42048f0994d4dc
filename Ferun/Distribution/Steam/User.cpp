#include "Ferun/Distribution/Steam/User.h"

#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Steam/Steam.h"

namespace ferun::distribution::steam {

User::User(Steam& steam) : steam(steam)
{
    ferun::core::logger.log("Steam profile name is \"" + getLoggableName(getProfileName()) + "\".");
}

std::string User::getProfileName() const { return steam.getSDK().getPersonaName(); }

void User::setRichPresence(const std::string& key, const std::optional<std::string>& value) const
{
    if (!steam.getSDK().setRichPresence(key, value)) {
        FERUN_LOG_WARNING("Failed setting rich presence.");
    }
}

void User::clearRichPresence() { steam.getSDK().clearRichPresence(); }

std::string User::getLoggableName(std::string name)
{
    for (char& character : name) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte == 0x7f) {
            character = ' ';
        }
    }
    return name;
}

} // namespace ferun::distribution::steam
