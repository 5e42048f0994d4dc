#include "Ferun/Core/MersenneTwister.h"

namespace ferun::core {

namespace {

constexpr std::size_t shiftSize = 397;
constexpr std::uint32_t matrix = 0x9908B0DFu;
constexpr std::uint32_t upperMask = 0x80000000u;
constexpr std::uint32_t lowerMask = 0x7FFFFFFFu;

// One word of the twist: the top bit of this word, the low bits of the next, mixed into the word
// shiftSize ahead. The matrix is applied by masking instead of branching, so the loops vectorise.
inline std::uint32_t twistWord(std::uint32_t current, std::uint32_t following, std::uint32_t ahead)
{
    const std::uint32_t y = (current & upperMask) | (following & lowerMask);
    return ahead ^ (y >> 1) ^ ((0u - (y & 1u)) & matrix);
}

inline std::uint32_t temper(std::uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

} // namespace

void MersenneTwister::seed(result_type value)
{
    state[0] = value;
    for (std::size_t index = 1; index < stateSize; ++index) {
        const std::uint32_t previous = state[index - 1];
        state[index] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(index);
    }
    next = stateSize;
}

void MersenneTwister::refill()
{
    std::uint32_t* const words = state.data();
    // The first part mixes in words not yet twisted in this pass; the second, words twisted
    // 227 places earlier in it. Neither loop reads what an iteration less than 227 before wrote,
    // so both vectorise; the last word wraps round to the first.
    constexpr std::size_t firstPart = stateSize - shiftSize;
    for (std::size_t index = 0; index < firstPart; ++index) {
        words[index] = twistWord(words[index], words[index + 1], words[index + shiftSize]);
    }
    for (std::size_t index = firstPart; index < stateSize - 1; ++index) {
        words[index] = twistWord(words[index], words[index + 1], words[index - firstPart]);
    }
    words[stateSize - 1] = twistWord(words[stateSize - 1], words[0], words[shiftSize - 1]);
    for (std::size_t index = 0; index < stateSize; ++index) {
        outputs[index] = temper(words[index]);
    }
    next = 0;
}

} // namespace ferun::core
