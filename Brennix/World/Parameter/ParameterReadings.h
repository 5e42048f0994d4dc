#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ferun::core {
class Configuration;
class Language;
class Version;
} // namespace ferun::core

namespace brennix::world {
class Faction;
class World;
} // namespace brennix::world

namespace brennix::world::parameter {

// What a game's parameters read of their world and of a faction. The world object's folder
// defines these: it stands above the parameters, which every part of the rules reads.
const ferun::core::Configuration& getConfiguration(const World& world);
std::vector<std::string> getModNames(const World& world);
// The pass and the version of the world's serializer, and whether the world runs the rules.
int getSerializerPass(const World& world);
const ferun::core::Version& getSerializerVersion(const World& world);
bool isAuthoritative(const World& world);
// The players of the game played by a person.
std::uint32_t countHumanPlayers(const World& world);
// The most cities and the most units a human player has, each count taken on its own.
std::pair<std::uint32_t, std::uint32_t> getLargestHumanHoldings(const World& world);

// The language of the faction's world, and the faction's resource name.
ferun::core::Language& getLanguage(const Faction& faction);
std::string getResourceName(const Faction& faction);

} // namespace brennix::world::parameter
