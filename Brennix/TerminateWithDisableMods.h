#pragma once

namespace ferun::distribution {
class Distribution;
}

namespace brennix {

// The game's last words after a crash: it may mark the installed content corrupt and
// switch every installed mod off for the next start, then hands over to the engine's own
// terminate step. It never returns.
class TerminateWithDisableMods {
public:
    explicit TerminateWithDisableMods(ferun::distribution::Distribution* distribution) : distribution(distribution) {}

    // Never returns, but is not declared so: the call through the engine's function object
    // would then get the address sanitizer's step before calls that never return, which may
    // use the heap on the crash handlers' stack.
    void operator()() const;

private:
    ferun::distribution::Distribution* distribution;
};

} // namespace brennix
