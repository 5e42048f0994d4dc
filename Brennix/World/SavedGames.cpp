#include "Brennix/World/SavedGames.h"

#include "Ferun/Core/Core.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Project.h"

#include <system_error>

namespace brennix::world {

namespace {

std::filesystem::path makeDirectory(const std::filesystem::path& userDataPath, const char* kind)
{
    const std::filesystem::path directory = userDataPath / "SavedGames" / kind;
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        FERUN_LOG_WARNING(error.message());
    }
    return directory;
}

} // namespace

std::filesystem::path SavedGames::getSinglePlayerDirectory(const ferun::core::Core& core)
{
    return getSinglePlayerDirectory(core.getProject().getUserDataPath());
}

std::filesystem::path SavedGames::getMultiplayerDirectory(const ferun::core::Core& core)
{
    return getMultiplayerDirectory(core.getProject().getUserDataPath());
}

std::filesystem::path SavedGames::getSinglePlayerDirectory(const std::filesystem::path& userDataPath)
{
    return makeDirectory(userDataPath, "SinglePlayer");
}

std::filesystem::path SavedGames::getMultiplayerDirectory(const std::filesystem::path& userDataPath)
{
    return makeDirectory(userDataPath, "Multiplayer");
}

} // namespace brennix::world
