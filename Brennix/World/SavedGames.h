#pragma once

#include <filesystem>

namespace ferun::core {
class Core;
}

namespace brennix::world {

// The folders saves lie in, below the user's data folder: "SavedGames/SinglePlayer/" for games
// without network, "SavedGames/Multiplayer/" for networked ones. Each is made when asked for; a
// folder that cannot be made is logged and its path still returned (the save then fails and
// says so).
class SavedGames {
public:
    static std::filesystem::path getSinglePlayerDirectory(const ferun::core::Core& core);
    static std::filesystem::path getMultiplayerDirectory(const ferun::core::Core& core);
    // The same below a given user data folder.
    static std::filesystem::path getSinglePlayerDirectory(const std::filesystem::path& userDataPath);
    static std::filesystem::path getMultiplayerDirectory(const std::filesystem::path& userDataPath);
};

} // namespace brennix::world
