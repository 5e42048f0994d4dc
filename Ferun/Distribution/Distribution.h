#pragma once

#include "Ferun/Distribution/InstalledMod.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ferun::core {
class Core;
}

namespace ferun::distribution {

namespace eos {
class EOS;
}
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

    void setModsFolder(const std::filesystem::path& folder) { modsFolder = folder; }
    const std::filesystem::path& getModsFolder() const { return modsFolder; }
    // One record per folder in the mods folder, in listing order, then the workshop items.
    std::vector<std::unique_ptr<InstalledMod>> getInstalledMods() const;

    // The platform's language name, "English" when it names none.
    std::string getLanguage() const;
    // The platform's user name, empty without one.
    std::string getUserName() const;

    ferun::core::Core* getCore() const { return core; }
    steam::Steam& getSteam() { return *steam; }
    eos::EOS& getEOS() { return *eos; }

private:
    ferun::core::Core* core;
    std::unique_ptr<eos::EOS> eos;
    std::unique_ptr<steam::Steam> steam;
    std::filesystem::path modsFolder;
};

} // namespace ferun::distribution
