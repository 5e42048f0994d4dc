#pragma once

#include "Ferun/Distribution/InstalledMod.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ferun::core {
class Core;
}

namespace ferun::distribution {

namespace eos {
class EOS;
}
class ModDirectory;
namespace steam {
class Steam;
}

// The distribution platforms and the installed mods.
class Distribution {
public:
    explicit Distribution(ferun::core::Core* core);
    Distribution(const Distribution&) = delete;
    Distribution& operator=(const Distribution&) = delete;
    virtual ~Distribution();

    // Starts the store platform; a failure is only logged.
    void initializeSteam();
    // Once per frame on the main thread: the platforms' completions and notifications.
    void update();
    void quit();

    void setModsFolder(const std::filesystem::path& folder);
    const std::filesystem::path& getModsFolder() const;
    // One record per folder in the mods folder, in listing order, then the workshop items.
    std::vector<std::unique_ptr<InstalledMod>> getInstalledMods() const;

    // The game language named by the store platform when it runs, else by the online-services
    // launcher's "-epiclocale=" argument; "English" when neither names one.
    std::string getLanguage() const;
    // The game language of a platform's language code; codes the table does not know become
    // the code with its first letter in upper case ("polish" -> "Polish").
    static std::string getGameLanguage(const std::string& code);
    // The store platform's profile name, empty without the platform.
    std::string getUserName() const;

    // What friends see of the game, statistics and achievements: with the store platform
    // running, its calls; otherwise nothing.
    void setRichPresence(const std::string& key, const std::optional<std::string>& value);
    void clearRichPresence();
    void incrementUserStat(const std::string& name, int delta);
    void unlockAchievement(const std::string& name);
    void unlockAchievementIfAllUnlocked(const std::string& name, const std::vector<std::string>& required);

    ferun::core::Core* getCore() const { return core; }
    steam::Steam& getSteam() { return *steam; }
    eos::EOS& getEOS() { return *eos; }
    ModDirectory& getModDirectory() { return *modDirectory; }

private:
    ferun::core::Core* core;
    // Made in this order and destroyed the other way round: the store platform's objects go
    // first, while the folder scan and the online services they may name are still there.
    std::unique_ptr<eos::EOS> eos;
    std::unique_ptr<ModDirectory> modDirectory;
    std::unique_ptr<steam::Steam> steam;
};

} // namespace ferun::distribution
