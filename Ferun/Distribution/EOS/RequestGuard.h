#pragma once

#include "Ferun/Distribution/EOS/SDK.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace ferun::distribution::eos {

// Hands out the completions of one owner's requests. A completion reaches its owner only while
// the owner lives, and a completion made by latest() only while no newer request of the same
// guard was started; an outdated one goes to the stale handler instead, which cleans up what
// the outdated request left behind (a lobby joined that nobody wants any more).
class RequestGuard {
public:
    RequestGuard() : generation(std::make_shared<std::uint64_t>(0)) {}
    RequestGuard(const RequestGuard&) = delete;
    RequestGuard& operator=(const RequestGuard&) = delete;

    // The completion of a new request that replaces every earlier one of this guard.
    template <typename Info, typename Handler, typename StaleHandler>
    Completion<Info> latest(Handler handler, StaleHandler staleHandler)
    {
        const std::uint64_t mine = ++*generation;
        return [owner = std::weak_ptr<std::uint64_t>(generation), mine, handler = std::move(handler),
                staleHandler = std::move(staleHandler)](const Info& info) {
            const std::shared_ptr<std::uint64_t> current = owner.lock();
            if (!current) {
                return;
            }
            if (*current != mine) {
                staleHandler(info);
                return;
            }
            handler(info);
        };
    }

    template <typename Info, typename Handler>
    Completion<Info> latest(Handler handler)
    {
        return latest<Info>(std::move(handler), [](const Info&) {});
    }

    // The completion of a request that no later request replaces.
    template <typename Info, typename Handler>
    Completion<Info> whileAlive(Handler handler)
    {
        return [owner = std::weak_ptr<std::uint64_t>(generation), handler = std::move(handler)](const Info& info) {
            if (owner.lock()) {
                handler(info);
            }
        };
    }

    // Outdates every request started so far.
    void supersede() { ++*generation; }

private:
    std::shared_ptr<std::uint64_t> generation;
};

} // namespace ferun::distribution::eos
