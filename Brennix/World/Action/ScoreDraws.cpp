#include "Brennix/World/Action/ScoreDraws.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"

namespace brennix::world::action {

namespace {

// The draws of the candidate this thread scores: whether it scores one, and the stream's last
// count.
thread_local bool scoring = false;
thread_local std::uint64_t scoringDraws = 0;

} // namespace

void ScoreDraws::begin(std::uint64_t itemSeed)
{
    scoring = true;
    scoringDraws = itemSeed;
}

void ScoreDraws::end() { scoring = false; }

std::uint32_t ScoreDraws::draw(std::uint32_t count)
{
    FERUN_ASSERT(count > 0);
    if (!scoring) {
        return ferun::core::Random::getInt(0u, count - 1);
    }
    // The high word of a mixed count times count: the products whose low word falls below
    // 2^32 mod count would favour the small values and are drawn again.
    for (;;) {
        const auto value = static_cast<std::uint32_t>(mix(++scoringDraws) >> 32U);
        const std::uint64_t product = std::uint64_t{value} * count;
        const auto low = static_cast<std::uint32_t>(product);
        if (low >= count || low >= static_cast<std::uint32_t>(0u - count) % count) {
            return static_cast<std::uint32_t>(product >> 32U);
        }
    }
}

std::uint64_t ScoreDraws::mix(std::uint64_t value)
{
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30U)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27U)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31U);
}

} // namespace brennix::world::action
