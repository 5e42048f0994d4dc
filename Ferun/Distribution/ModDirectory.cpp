#include "Ferun/Distribution/ModDirectory.h"

#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/Steam/Mod.h"
#include "Ferun/Distribution/Steam/Mods.h"
#include "Ferun/Distribution/Steam/Steam.h"

#include <algorithm>
#include <system_error>

namespace ferun::distribution {

using ferun::core::logger;

namespace {

// Both paths canonical: the target is the root itself or lies below it.
bool isInside(const std::filesystem::path& root, const std::filesystem::path& target)
{
    const auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return rootEnd == root.end();
}

} // namespace

ModDirectory::ModDirectory(Distribution& distribution)
    : distribution(distribution), maxMods(ferun::core::limits::maxInstalledMods)
{
}

std::vector<std::unique_ptr<InstalledMod>> ModDirectory::getInstalledMods() const
{
    std::vector<std::unique_ptr<InstalledMod>> mods;
    addLocalMods(mods);
    steam::Steam& steam = distribution.getSteam();
    if (steam.isInitialized()) {
        std::vector<std::unique_ptr<InstalledMod>> subscribed = steam.getMods()->getSubscribedMods();
        std::move(subscribed.begin(), subscribed.end(), std::back_inserter(mods));
    }
    logger.log("Found " + std::to_string(mods.size()) + " installed mods.");
    return mods;
}

void ModDirectory::addLocalMods(std::vector<std::unique_ptr<InstalledMod>>& mods) const
{
    std::error_code error;
    std::filesystem::directory_iterator entries(directory, error);
    if (error) {
        if (error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory) {
            FERUN_LOG_WARNING("Could not list mods folder \"" + directory.string() + "\": " + error.message());
        }
        return;
    }
    // Links are judged by where they end, against the folder's own resolved path.
    const std::filesystem::path root = std::filesystem::canonical(directory, error);
    if (error) {
        FERUN_LOG_WARNING("Could not resolve mods folder \"" + directory.string() + "\": " + error.message());
        return;
    }
    steam::Steam& steam = distribution.getSteam();
    const std::filesystem::directory_iterator end;
    for (; entries != end && !error; entries.increment(error)) {
        const std::filesystem::directory_entry& entry = *entries;
        std::error_code typeError;
        const std::filesystem::file_status own = entry.symlink_status(typeError);
        if (typeError) {
            FERUN_LOG_WARNING("Skipped mod \"" + entry.path().string() + "\": " + typeError.message());
            continue;
        }
        if (std::filesystem::is_symlink(own)) {
            const std::filesystem::path target = std::filesystem::canonical(entry.path(), typeError);
            if (typeError || !isInside(root, target) || target == root) {
                FERUN_LOG_WARNING("Skipped mod \"" + entry.path().string() + "\": it links out of the mods folder.");
                continue;
            }
            if (!std::filesystem::is_directory(target, typeError)) {
                continue;
            }
        } else if (!std::filesystem::is_directory(own)) {
            continue;
        }
        if (mods.size() >= maxMods) {
            FERUN_LOG_WARNING("The mods folder holds more than " + std::to_string(mods.size()) +
                              " mods; the others are skipped.");
            break;
        }
        auto mod = std::make_unique<InstalledMod>(entry.path());
        if (steam.isInitialized()) {
            mod->steamMod = std::make_unique<steam::Mod>(*mod, *steam.getMods());
            mod->steamMod->load();
        }
        mods.push_back(std::move(mod));
    }
    if (error) {
        FERUN_LOG_WARNING("Could not list mods folder \"" + directory.string() + "\": " + error.message());
    }
}

} // namespace ferun::distribution
