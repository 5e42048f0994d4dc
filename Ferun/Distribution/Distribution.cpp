#include "Ferun/Distribution/Distribution.h"

#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/Steam/Steam.h"

#include <system_error>

namespace ferun::distribution {

Distribution::Distribution(ferun::core::Core* core)
    : core(core), eos(std::make_unique<eos::EOS>()), steam(std::make_unique<steam::Steam>())
{
}

Distribution::~Distribution() = default;

void Distribution::initializeSteam() { steam->initialize(); }

void Distribution::quit()
{
    if (eos->isStarted()) {
        eos->quit();
    }
    if (steam->isStarted()) {
        steam->quit();
    }
}

std::vector<std::unique_ptr<InstalledMod>> Distribution::getInstalledMods() const
{
    std::vector<std::unique_ptr<InstalledMod>> mods;
    std::error_code error;
    std::filesystem::directory_iterator entries(modsFolder, error);
    if (error) {
        if (error != std::errc::no_such_file_or_directory) {
            FERUN_LOG_WARNING("Could not list mods folder \"" + modsFolder.string() + "\": " + error.message());
        }
    } else {
        for (const std::filesystem::directory_entry& entry : entries) {
            std::error_code typeError;
            if (entry.is_directory(typeError)) {
                mods.push_back(std::make_unique<InstalledMod>(InstalledMod{entry.path()}));
            }
        }
    }
    ferun::core::logger.log("Found " + std::to_string(mods.size()) + " installed mods.");
    return mods;
}

std::string Distribution::getLanguage() const { return "English"; }

std::string Distribution::getUserName() const { return {}; }

} // namespace ferun::distribution
