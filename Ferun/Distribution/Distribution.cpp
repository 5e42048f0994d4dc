#include "Ferun/Distribution/Distribution.h"

#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/Steam/Steam.h"

#include <cctype>
#include <map>
#include <system_error>

namespace ferun::distribution {

Distribution::Distribution(ferun::core::Core* core)
    : core(core), eos(std::make_unique<eos::EOS>(*this)), steam(std::make_unique<steam::Steam>())
{
}

Distribution::~Distribution() = default;

void Distribution::initializeSteam() { steam->initialize(); }

void Distribution::update()
{
    if (eos->isInitialized()) {
        eos->tick();
    }
}

void Distribution::quit()
{
    if (eos->isInitialized()) {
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

std::string Distribution::getLanguage() const
{
    // Without the store client the language comes from the online platform's launcher.
    std::string code = eos->getLanguage();
    static const std::map<std::string, std::string> names = {
        {"en", "English"}, {"fr", "French"}, {"de", "German"}, {"es", "Spanish"}, {"it", "Italian"},
        {"pl", "Polish"}, {"pt-BR", "BrazilianPortuguese"}, {"ru", "Russian"}, {"zh-Hans", "SimplifiedChinese"},
        {"zh-Hant", "TraditionalChinese"}, {"ja", "Japanese"}, {"ko", "Korean"}};
    if (code.empty()) {
        return "English";
    }
    const auto found = names.find(code);
    if (found != names.end()) {
        return found->second;
    }
    code[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
    return code;
}

std::string Distribution::getUserName() const { return {}; }

} // namespace ferun::distribution
