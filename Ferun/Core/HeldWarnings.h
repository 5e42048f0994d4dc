#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ferun::core {

// Warnings of the calling thread held back instead of written, for work split over many
// threads whose log must not depend on which thread ran what: each item of the work holds its
// warnings in a list of its own while it runs, and the caller writes the lists in the items'
// order once all have run. The lines are those the log would have had from a loop over the
// items on one thread, except for their time stamps.
//
// A warning given once per key (a missing name that falls back) is held by every item that meets
// the key, marked as the first or not by whoever keeps the record of keys; of those, only the one
// of the earliest item is written, and none when the key was warned about before the work began.
class HeldWarnings {
public:
    HeldWarnings() = default;
    HeldWarnings(HeldWarnings&&) noexcept = default;
    HeldWarnings& operator=(HeldWarnings&&) noexcept = default;
    HeldWarnings(const HeldWarnings&) = delete;
    HeldWarnings& operator=(const HeldWarnings&) = delete;
    ~HeldWarnings();

    // While a scope lives, the warnings of the thread that made it go into the list; scopes
    // nest, and the outer list takes the thread's warnings again when the inner scope ends.
    class Scope {
    public:
        explicit Scope(HeldWarnings& list);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        HeldWarnings* previous;
    };

    // Whether the calling thread's warnings are held at present.
    static bool isHolding();
    // The logger's warning: held when the calling thread holds its warnings; answers false when
    // it is to be written at once.
    static bool hold(const std::string& file, int line, const std::string& function, const std::string& text);
    // A warning given once per key: held with its key and whether the key was new (first);
    // otherwise written when first, dropped when not.
    static void warnOnce(const std::string& key, bool first, const std::string& file, int line,
                         const std::string& function, const std::string& text);

    // Writes the warnings of the lists in order (through the hold around the caller, if any)
    // and empties them.
    static void write(std::vector<HeldWarnings>& lists);
    void write();

    bool empty() const { return warnings.empty(); }

private:
    struct Warning {
        std::string file;
        int line = 0;
        std::string function;
        std::string text;
        // Empty for a warning that is always written.
        std::string onceKey;
        bool first = false;
    };

    static void write(HeldWarnings* lists, std::size_t count);

    std::vector<Warning> warnings;
};

} // namespace ferun::core
