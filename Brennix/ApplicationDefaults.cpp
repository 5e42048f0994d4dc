// The default of every configuration key, one function per section.

#include "Brennix/Application.h"

#include "Ferun/Core/Configuration.h"
#include "Ferun/Distribution/Distribution.h"

#include <string>

namespace brennix {

namespace {

// Sets one key: at start-up only when the file did not have it (an empty value counts as
// present), on a settings page's reset always.
class DefaultSetter {
public:
    DefaultSetter(ferun::core::Configuration& configuration, bool reset) : configuration(configuration), reset(reset) {}

    void operator()(const std::string& key, const std::string& value) const
    {
        if (reset || configuration.find(key) == nullptr) {
            configuration.set(key, value);
        }
    }

    // Numbered keys such as "Controls/Cargo0" to "Controls/Cargo9".
    void numbered(const std::string& prefix, std::initializer_list<const char*> values) const
    {
        int number = 0;
        for (const char* value : values) {
            (*this)(prefix + std::to_string(number++), value);
        }
    }

private:
    ferun::core::Configuration& configuration;
    bool reset;
};

} // namespace

void Application::setConfigurationDefaults(ferun::core::Configuration& configuration,
                                           ferun::distribution::Distribution& distribution, bool reset)
{
    setAudioDefaults(configuration, distribution, reset);
    setControlsDefaults(configuration, distribution, reset);
    setGeneralDefaults(configuration, distribution, reset);
    // The mod lists have no settings page and so no reset of their own.
    const DefaultSetter set(configuration, reset);
    set("Mods/Disabled", "");
    set("Mods/Installed", "");
    setNetworkDefaults(configuration, distribution, reset);
    setVideoDefaults(configuration, distribution, reset);
    setWorldDefaults(configuration, distribution, reset);
}

void Application::setAudioDefaults(ferun::core::Configuration& configuration, ferun::distribution::Distribution&,
                                   bool reset)
{
    const DefaultSetter set(configuration, reset);
    set("Audio/AmbientVolume", "0.25");
    set("Audio/CinematicVolume", "1.0");
    set("Audio/EffectVolume", "0.25");
    set("Audio/HRTF", "0");
    set("Audio/InterfaceVolume", "1.0");
    set("Audio/MasterVolume", "1.0");
    set("Audio/MaxAuxiliarySends", "4");
    set("Audio/MaxCachedSources", "128");
    set("Audio/MusicVolume", "0.25");
    set("Audio/OutputDevice", "");
    set("Audio/VoiceVolume", "1.0");
}

void Application::setControlsDefaults(ferun::core::Configuration& configuration, ferun::distribution::Distribution&,
                                      bool reset)
{
    const DefaultSetter set(configuration, reset);
    set("Controls/Cancel", "Escape");
    set.numbered("Controls/Cargo",
                 {"Alt+1", "Alt+2", "Alt+3", "Alt+4", "Alt+5", "Alt+6", "Alt+7", "Alt+8", "Alt+9", "Alt+0"});
    set("Controls/Chat", "Enter KPEnter");
    set("Controls/ForceEndTurn", "Control+Space");
    set("Controls/MarkTile", "Control+MouseLeft");
    set("Controls/NextMusicTrack", "Control+N");
    set("Controls/NextTask", "Space");
    set("Controls/OK", "Enter KPEnter Space");
    set("Controls/OpenCompendiumScreen", "F1");
    set("Controls/OpenQuestsScreen", "F2");
    set("Controls/OpenResearchScreen", "F3");
    set.numbered("Controls/PlayerAction", {"Control+1", "Control+2", "Control+3", "Control+4", "Control+5",
                                           "Control+6", "Control+7", "Control+8", "Control+9", "Control+0"});
    set("Controls/QuickLoad", "F9");
    set("Controls/QuickSave", "F5");
    set("Controls/ReloadModifiedResources", "Control+R");
    set("Controls/SaveJPGScreenShot", "PrintScreen Control+P");
    set("Controls/SaveJPGScreenShotWithoutHUD", "Shift+PrintScreen Shift+Control+P");
    set("Controls/SavePNGScreenShot", "Alt+PrintScreen Control+Alt+P");
    set("Controls/SavePNGScreenShotWithoutHUD", "Shift+Alt+PrintScreen Shift+Control+Alt+P");
    set("Controls/ScrollDown", "ArrowDown");
    set("Controls/ScrollLeft", "ArrowLeft");
    set("Controls/ScrollRight", "ArrowRight");
    set("Controls/ScrollUp", "ArrowUp");
    set("Controls/SelectNext", "Tab");
    set("Controls/SelectPrevious", "Shift+Tab");
    set("Controls/ToggleDebugPanel", "Control+D");
    set("Controls/ToggleDisplayMode", "Alt+Enter Alt+KPEnter");
    set("Controls/ToggleFPSDisplay", "Control+F");
    set("Controls/ToggleHUD", "Control+H");
    set("Controls/ToggleLoadScreen", "Control+L");
    set("Controls/ToggleMixerPanel", "Control+M");
    set("Controls/ToggleSaveScreen", "Control+S");
    set("Controls/ToggleStatsPanel", "Control+T");
    set("Controls/ToggleSettingsScreen", "Control+E");
    set("Controls/ToggleUnitOverlay", "Control+U");
    set("Controls/ToggleYieldOverlay", "Control+Z");
    // The two left-hand letter rows and the bottom row.
    set.numbered("Controls/UnitAction",
                 {"Q", "W", "E", "R", "T", "A", "S", "D", "F", "G", "Z", "X", "C", "V", "B"});
    // The keyboard's digit row: the control numbered 0 gets the key 1, the one numbered 9 the key 0.
    set.numbered("Controls/UnitItem", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"});
}

void Application::setGeneralDefaults(ferun::core::Configuration& configuration,
                                     ferun::distribution::Distribution& distribution, bool reset)
{
    const DefaultSetter set(configuration, reset);
    std::string language = distribution.getLanguage();
    if (language.empty()) {
        language = "English";
    }
    set("General/AnimationSpeed", "0.5");
    set("General/AutoCycleUnits", "1");
    set("General/AutoSave", "1");
    set("General/AutoSendReports", "1");
    set("General/CurrentVersion", "");
    set("General/Debug", "0");
    set("General/ErrorReportSentAt", "0");
    set("General/Language", language);
    set("General/LastVersion", "");
    set("General/ScrollAcceleration", "0.9");
    set("General/ScrollSpeed", "0.5");
    set("General/ScrollToAction", "1");
    set("General/ShowBarks", "1");
    set("General/ShowCinematics", "1");
    set("General/ShowPerformance", "0");
    set("General/ShowSubtitles", "1");
    set("General/ShowTips", "1");
    set("General/ShownFollowOnSteam", "0");
    set("General/ShownJoinDiscord", "0");
    set("General/ShownPatchNotes", "");
    set("General/TerminateWithDisableMods", "1");
    set("General/TerminateWithMarkContentCorrupt", "1");
    set("General/TerminatedWithDisableMods", "0");
    set("General/UserName", distribution.getUserName());
}

void Application::setNetworkDefaults(ferun::core::Configuration& configuration, ferun::distribution::Distribution&,
                                     bool reset)
{
    const DefaultSetter set(configuration, reset);
    set("Network/ListenAddress", "0.0.0.0");
    set("Network/ListenPort", "6120");
    set("Network/ListenMaxClients", "40");
    // The master server that lists games, introduces peers for hole punching and relays their
    // traffic; none until an address is given. It answers on the game's own port number.
    set("Network/MasterServerAddress", "");
    set("Network/MasterServerPort", "6120");
    set("Network/PreferRelayedData", "0");
    set("Network/RemoteAddress", "127.0.0.1");
    set("Network/RemotePort", "6120");
}

void Application::setVideoDefaults(ferun::core::Configuration& configuration, ferun::distribution::Distribution&,
                                   bool reset)
{
    const DefaultSetter set(configuration, reset);
    set("Video/AnisotropicFiltering", "4");
    set("Video/Brightness", "0.5");
    set("Video/CloudShadows", "1");
    set("Video/Contrast", "0.5");
    set("Video/DepthFog", "1");
    set("Video/DepthOfField", "1");
    set("Video/Device", "");
    set("Video/DisplayMode", "0");
    set("Video/FixedTimeOfDay", "0");
    set("Video/FixedTimeOfDayAt", "0.5");
    set("Video/FullScreenResolution", "0x0");
    set("Video/FXAA", "1");
    set("Video/Gamma", "0.5");
    set("Video/GUIScale", "-1");
    set("Video/MaxFocusedTickrate", "0");
    set("Video/MaxMinimizedTickrate", "8");
    set("Video/MaxUnfocusedTickrate", "0");
    set("Video/Monitor", "");
    set("Video/MultiThreadedRendering", "0");
    set("Video/RefreshRate", "0");
    set("Video/ShadowQuality", "1");
    set("Video/ShowCliffHighlights", "1");
    set("Video/ShowGrid", "0");
    set("Video/TextureQuality", "1");
    set("Video/ValidationLayers", "0");
    set("Video/VerticalSynchronization", "-1");
    set("Video/VideoMemory", "0");
    set("Video/WindowedResolution", "1366x768");
}

void Application::setWorldDefaults(ferun::core::Configuration& configuration, ferun::distribution::Distribution&,
                                   bool reset)
{
    const DefaultSetter set(configuration, reset);
    set("World/AIControlDisconnectedPlayers", "1");
    set("World/AdaptiveTurnTimer", "1");
    set("World/AvoidDuplicateRandomFactions", "1");
    set("World/ArcticRegionDensity", "3");
    set("World/ArtefactDensity", "2");
    set("World/DesertRegionDensity", "3");
    set("World/Difficulty", "2");
    set("World/ForestDensity", "2");
    set("World/GameName", "");
    set("World/GameVisibility", "2");
    set("World/Growth", "2");
    set("World/HolySiteDensity", "2");
    set("World/HegemonRuinsDensity", "2");
    set("World/MabbrinTraderEncampmentDensity", "2");
    set("World/LandMass", "2");
    set("World/Boneharrower", "1");
    set("World/MaximumTechnologyTier", "11");
    set("World/MultiplayerMapEditor", "0");
    set("World/OssurnTombDensity", "2");
    set("World/ZuboidFungusDensity", "2");
    set("World/Pace", "2");
    set("World/Players", "Porvin Blue,2,Halvorenites,0,Evil Vrox Scarlet,2,Random,0,Tundle Green,2,Random,0,"
                         "Ambri Yellow,2,Random,0");
    set("World/Quests", "1");
    set("World/RegionDensity", "2");
    set("World/RegionSize", "2");
    set("World/RequiredTechnologiesPerTier", "2");
    set("World/ResearchCost", "2");
    set("World/ResearchedTechnologyTier", "0");
    set("World/ResourceCost", "2");
    set("World/ResourceUpkeep", "2");
    set("World/RiverDensity", "2");
    set("World/RuinsOfTeskDensity", "2");
    set("World/SimultaneousTurns", "1");
    set("World/Size", "2");
    set("World/SpecialResourceDensity", "2");
    set("World/Supplement1", "1");
    set("World/Supplement4", "1");
    set("World/Supplement6", "1");
    set("World/Supplement8", "1");
    set("World/Supplement10", "1");
    set("World/Supplement12", "1");
    set("World/Supplement14", "1");
    set("World/StartingResource", "2");
    set("World/TropicalRegionDensity", "3");
    set("World/TurnTimer", "0");
    set("World/VolcanicRegionDensity", "3");
    set("World/LumveyGateDensity", "2");
    set("World/WildlifeDensity", "2");
    set("World/WireWeedDensity", "2");
}

} // namespace brennix
