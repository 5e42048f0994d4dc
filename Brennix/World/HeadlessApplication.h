#pragma once

#include "Brennix/World/Application.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace brennix::world {

// The world's services for a program without the game's application: a headless game, a tool,
// a benchmark. The English texts come from the data directories given (mods first, each text's
// first definition wins, as in the game), with the language's fallback text; the configuration
// starts with the world's content switches on, as a fresh installation has them, and the caller
// sets what else it needs.
class HeadlessApplication : public Application {
public:
    explicit HeadlessApplication(const std::vector<std::filesystem::path>& dataDirectories);
    // The same over a copy of texts read before (a program that makes many worlds over the same
    // data reads its texts once).
    explicit HeadlessApplication(const ferun::core::Language& texts);
    ~HeadlessApplication() override;

    ferun::core::Language& getLanguage() const override { return *language; }
    ferun::core::Configuration& getConfiguration() const override { return *configuration; }

private:
    void setStartDefaults();

    std::unique_ptr<ferun::core::Language> language;
    std::unique_ptr<ferun::core::Configuration> configuration;
};

} // namespace brennix::world
