#include "Ferun/Distribution/Distribution.h"

#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/ModDirectory.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/Distribution/Steam/User.h"
#include "Ferun/Distribution/Steam/UserStats.h"

#include <cctype>
#include <utility>

namespace ferun::distribution {

Distribution::Distribution(ferun::core::Core* core)
    : core(core),
      eos(std::make_unique<eos::EOS>(*this)),
      modDirectory(std::make_unique<ModDirectory>(*this)),
      steam(std::make_unique<steam::Steam>(*this))
{
}

Distribution::~Distribution() = default;

void Distribution::initializeSteam() { steam->initialize(); }

void Distribution::update()
{
    if (eos->isInitialized()) {
        eos->tick();
    }
    if (steam->isInitialized()) {
        steam->update();
    }
}

void Distribution::quit()
{
    if (eos->isInitialized()) {
        eos->quit();
    }
    if (steam->isInitialized()) {
        steam->quit();
    }
}

void Distribution::setModsFolder(const std::filesystem::path& folder) { modDirectory->setDirectory(folder); }

const std::filesystem::path& Distribution::getModsFolder() const { return modDirectory->getDirectory(); }

std::vector<std::unique_ptr<InstalledMod>> Distribution::getInstalledMods() const
{
    return modDirectory->getInstalledMods();
}

std::string Distribution::getLanguage() const
{
    return getGameLanguage(steam->isInitialized() ? steam->getLanguage() : eos->getLanguage());
}

std::string Distribution::getGameLanguage(const std::string& code)
{
    // Both platforms' codes: the store platform names languages in lower-case English words,
    // the launcher with language tags. Matched exactly, first match first.
    static const std::pair<const char*, const char*> languages[] = {
        {"", "English"},
        {"en", "English"},
        {"en-US", "English"},
        {"ar", "Arabic"},
        {"fr", "French"},
        {"de", "German"},
        {"it", "Italian"},
        {"ja", "Japanese"},
        {"ko", "Korean"},
        {"koreana", "Korean"},
        {"pl", "Polish"},
        {"pt", "Portuguese"},
        {"pt-BR", "Portuguese"},
        {"pt-BZ", "Portuguese"},
        {"brazilian", "Portuguese"},
        {"ru", "Russian"},
        {"es", "Spanish"},
        {"es-ES", "Spanish"},
        {"es-MX", "Spanish"},
        {"latam", "Spanish"},
        {"th", "Thai"},
        {"tr", "Turkish"},
        {"schinese", "SimplifiedChinese"},
        {"zh-CN", "SimplifiedChinese"},
        {"zh-Hans", "SimplifiedChinese"},
        {"tchinese", "SimplifiedChinese"},
        {"zh-Hant", "SimplifiedChinese"},
    };
    for (const auto& [platformCode, language] : languages) {
        if (code == platformCode) {
            return language;
        }
    }
    std::string language = code;
    language[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(language[0])));
    return language;
}

std::string Distribution::getUserName() const
{
    return steam->isInitialized() ? steam->getUser()->getProfileName() : std::string();
}

void Distribution::setRichPresence(const std::string& key, const std::optional<std::string>& value)
{
    if (steam->isInitialized()) {
        steam->getUser()->setRichPresence(key, value);
    }
}

void Distribution::clearRichPresence()
{
    if (steam->isInitialized()) {
        steam->getUser()->clearRichPresence();
    }
}

void Distribution::incrementUserStat(const std::string& name, int delta)
{
    if (steam->isInitialized()) {
        steam->getUserStats()->incrementUserStat(name, delta);
    }
}

void Distribution::unlockAchievement(const std::string& name)
{
    if (steam->isInitialized()) {
        steam->getUserStats()->unlockAchievement(name);
    }
}

void Distribution::unlockAchievementIfAllUnlocked(const std::string& name, const std::vector<std::string>& required)
{
    if (steam->isInitialized()) {
        steam->getUserStats()->unlockAchievementIfAllUnlocked(name, required);
    }
}

} // namespace ferun::distribution
