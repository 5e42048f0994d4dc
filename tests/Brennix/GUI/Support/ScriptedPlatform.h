#pragma once

#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/Steam/Steam.h"

#include "Support/Distribution/Steam/ScriptedSDK.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace brennix::test {

// The store platform as the game sees it, started on its scripted library with the user's
// statistics received and the call record emptied.
struct ScriptedPlatform {
    ScriptedPlatform()
        : service(std::make_shared<ferun::distribution::steam::ScriptedService>()),
          sdk(std::make_shared<ferun::distribution::steam::ScriptedSDK>(service)), distribution(nullptr)
    {
        distribution.getSteam().setSDK(sdk);
        distribution.initializeSteam();
        distribution.update();
        sdk->clearCalls();
    }

    // The calls since the last take, whose record starts with the text, without it; sorted when
    // their order does not matter.
    std::vector<std::string> take(const std::string& prefix, bool sorted = false)
    {
        std::vector<std::string> found;
        for (const std::string& line : sdk->getCalls(prefix)) {
            found.push_back(line.substr(prefix.size()));
        }
        if (sorted) {
            std::sort(found.begin(), found.end());
        }
        sdk->clearCalls();
        return found;
    }
    std::vector<std::string> takeUnlocks() { return take("setAchievement ", true); }

    // The platform's servers, which other players' libraries may share.
    std::shared_ptr<ferun::distribution::steam::ScriptedService> service;
    std::shared_ptr<ferun::distribution::steam::ScriptedSDK> sdk;
    ferun::distribution::Distribution distribution;
};

} // namespace brennix::test
