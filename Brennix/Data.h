#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ferun::distribution {
struct InstalledMod;
}

namespace brennix {

class Application;

// The game's data: the base data directory and the enabled mods' data directories, handed
// subsystem by subsystem to the managers that own the resources, and the background thread
// that loads them.
class Data {
public:
    explicit Data(Application* application);
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data();

    // Installed and enabled mods, fixed once per start.
    void setInstalledMods();
    void setEnabledMods();
    std::vector<ferun::distribution::InstalledMod*> getEnabledMods() const;
    const std::vector<ferun::distribution::InstalledMod*>& getMods() const { return mods; }
    const std::vector<std::unique_ptr<ferun::distribution::InstalledMod>>& getInstalledMods() const
    {
        return installedMods;
    }
    // A mod's name as the configuration lists it: its directory in generic form.
    static std::string getModName(const ferun::distribution::InstalledMod& mod);
    // True when a listed name names that directory: element by element, '/' and '\' alike,
    // a run of separators counting as one.
    static bool namesDirectory(const std::string& name, const std::filesystem::path& directory);

    // Every data directory in load order: the enabled mods' "Data", then the base.
    std::vector<std::filesystem::path> getDataDirectories() const;
    const std::filesystem::path& getBaseDirectory() const { return baseDirectory; }
    // The base data directory lies beside the program, not in the working directory.
    void setBaseDirectory(const std::filesystem::path& directory) { baseDirectory = directory; }
    std::set<std::string> getLanguages() const;

    void addCoreDirectories();
    void addCoreDirectory(const std::filesystem::path& path);
    void addWorldDirectories();
    void addWorldDirectory(const std::filesystem::path& path);
    // Registers every data directory's video data, then keeps the interface textures out of
    // the memory budget's reach and applies the configured texture quality.
    void addVideoDirectories();
    void addVideoDirectory(const std::filesystem::path& path);
    void addAudioDirectories();
    void addAudioDirectory(const std::filesystem::path& path);
    void addCinematicsDirectories();
    void addCinematicsDirectory(const std::filesystem::path& path);
    void addSceneDirectories();
    void addSceneDirectory(const std::filesystem::path& path);
    void addGUIDirectories();
    void addGUIDirectory(const std::filesystem::path& path);

    // Quality 0 leaves out the two largest mip levels of the DDS textures that may shrink,
    // 1 the largest, 2 and above none. With reload (the settings changed while frames run)
    // the frame in flight ends, the device falls idle and those textures are built again at
    // their next use.
    void setTextureQuality(unsigned int quality, bool reload);

    void loadDefaultResources();
    void createLoadScreen();
    void loadInBackground();
    void load();
    void quit();

    bool isLoaded() const { return loaded; }
    bool isAborted() const { return aborted; }
    // Joins the loading thread once it has finished; the GUI calls it after it saw isLoaded().
    void joinLoadingThread()
    {
        if (loadingThread.joinable()) {
            loadingThread.join();
        }
    }

private:
    void loadCore();
    void loadWorld();
    void loadVideo();
    void loadAudio();
    void loadCinematics();
    void loadScene();
    void loadGUI();
    unsigned int getWorkerCount() const;
    // Aborted, or the user asked to quit (Ctrl-C, a service stop).
    bool shouldStop() const;

    std::vector<ferun::distribution::InstalledMod*> mods;
    std::atomic<bool> aborted{false};
    Application* application;
    std::vector<std::unique_ptr<ferun::distribution::InstalledMod>> installedMods;
    std::thread loadingThread;
    std::atomic<bool> loaded{false};
    std::filesystem::path baseDirectory;
};

} // namespace brennix
