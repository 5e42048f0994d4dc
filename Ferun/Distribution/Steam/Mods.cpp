#include "Ferun/Distribution/Steam/Mods.h"

#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Process.h"
#include "Ferun/Distribution/InstalledMod.h"
#include "Ferun/Distribution/Steam/Mod.h"
#include "Ferun/Distribution/Steam/Steam.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ferun::distribution::steam {

using ferun::core::logger;
using ferun::core::toString;

Mods::Mods(Steam& steam) : steam(steam), itemInstalled(steam.getSDK(), [](const ItemInstalled&) {}) {}

std::vector<std::unique_ptr<InstalledMod>> Mods::getSubscribedMods()
{
    SDK& sdk = steam.getSDK();
    std::uint32_t count = sdk.getNumSubscribedItems();
    if (count > ferun::core::limits::maxInstalledMods) {
        FERUN_LOG_WARNING("[Steam] " + toString(count) + " subscribed mods; only the first " +
                          toString(ferun::core::limits::maxInstalledMods) + " are listed.");
        count = ferun::core::limits::maxInstalledMods;
    }
    std::vector<PublishedFileID> items(count, 0);
    const std::uint32_t written = count == 0 ? 0 : sdk.getSubscribedItems(items.data(), count);
    items.resize(std::min(written, count));
    std::vector<std::unique_ptr<InstalledMod>> mods;
    mods.reserve(items.size());
    for (const PublishedFileID item : items) {
        std::array<char, itemFolderBufferSize> folder{};
        std::uint64_t sizeOnDisk = 0;
        std::uint32_t timestamp = 0;
        if (!sdk.getItemInstallInfo(item, sizeOnDisk, folder.data(), static_cast<std::uint32_t>(folder.size()),
                                    timestamp)) {
            continue;
        }
        // The buffer ends in a zero byte whatever the library wrote.
        folder.back() = '\0';
        const std::filesystem::path directory = std::string(folder.data(), std::strlen(folder.data()));
        if (directory.empty()) {
            FERUN_LOG_WARNING("[Steam] Subscribed mod " + toString(item) + " has no folder.");
            continue;
        }
        auto mod = std::make_unique<InstalledMod>(directory);
        // A folder given with a trailing separator is named by the component before it.
        mod->title = directory.parent_path().filename().string();
        if (directory.has_filename()) {
            mod->title = directory.filename().string();
        }
        mod->local = false;
        mod->steamMod = std::make_unique<Mod>(*mod, *this, item);
        mod->steamMod->requestDetails();
        mods.push_back(std::move(mod));
    }
    logger.log("[Steam] Found " + std::to_string(mods.size()) + " subscribed mods.");
    return mods;
}

void Mods::showWorkshopPage() const
{
    ferun::core::Process::open("steam://url/SteamWorkshopPage/" + toString(steam.getSDK().getAppID()));
}

} // namespace ferun::distribution::steam
