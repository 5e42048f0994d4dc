#pragma once

#include "Ferun/Core/LogThrottle.h"

#include <map>
#include <string>
#include <utility>

namespace ferun::core {

// The warnings of one source of trouble (a peer of the network, say) held to a line in a while:
// each place in the code that warns gets a LogThrottle of its own, so the same warning repeated
// is written once per interval with the count of those held back, while a first warning of
// another kind still shows. While a scope lives, the warnings of the thread that made it pass
// the throttle, each led by the throttle's prefix (whom they are about). Scopes nest; the outer
// one takes the thread's warnings again when the inner one ends.
class WarningThrottle {
public:
    explicit WarningThrottle(std::string prefix = {}, LogThrottle::Clock::duration interval = LogThrottle::frameStepInterval);
    WarningThrottle(const WarningThrottle&) = delete;
    WarningThrottle& operator=(const WarningThrottle&) = delete;

    class Scope {
    public:
        explicit Scope(WarningThrottle& throttle);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        WarningThrottle* previous;
    };

    // Whether the calling thread's warnings pass a throttle at present.
    static bool isThrottling();
    // The logger's warning from that place: false when the thread's throttle holds it back;
    // otherwise true, with the text as it is to be written.
    static bool admit(const std::string& file, int line, std::string& text);

private:
    std::string prefix;
    LogThrottle::Clock::duration interval;
    // A few dozen places warn about what a peer sends: the map stays that small.
    std::map<std::pair<std::string, int>, LogThrottle> places;
};

} // namespace ferun::core
