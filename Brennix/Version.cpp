#include "Brennix/Version.h"

#include "Brennix/Constants.h"
#include "Ferun/Core/Version.h"

#include <string>
#include <unordered_set>

namespace brennix {

void initializeVersion()
{
    const std::string build = std::string("Release") + " " + "Linux-x86_64";
    ferun::core::Version::setRunning(ferun::core::Version("1.14.3", "Kalvermont Pack", sourceBranch, sourceRevision, build));

    // Every patch of each earlier release whose saves and worlds this build still reads.
    struct Release {
        const char* prefix;
        int lastPatch;
    };
    static constexpr Release releases[] = {{"1.3.", 8},  {"1.4.", 7},  {"1.5.", 7},  {"1.6.", 5},
                                           {"1.7.", 8},  {"1.8.", 4},  {"1.9.", 3},  {"1.10.", 1},
                                           {"1.11.", 4}, {"1.12.", 3}, {"1.13.", 4}, {"1.14.", 2}};
    std::unordered_set<std::string> supported;
    for (const Release& release : releases) {
        for (int patch = 0; patch <= release.lastPatch; ++patch) {
            supported.insert(release.prefix + std::to_string(patch));
        }
    }
    ferun::core::Version::setSupported(std::move(supported));
}

} // namespace brennix
