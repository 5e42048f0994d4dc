#include "Ferun/Core/MersenneTwister.h"

#include <algorithm>

namespace ferun::core {

namespace {

constexpr std::size_t shiftSize = 397;
constexpr std::uint32_t matrix = 0x9908B0DFu;
constexpr std::uint32_t upperMask = 0x80000000u;
constexpr std::uint32_t lowerMask = 0x7FFFFFFFu;
// Outputs a fresh seed makes at a time, while the words they mix in are still initial ones.
constexpr std::size_t freshRun = 8;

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
    initialised = 1;
    twisted = 0;
    next = 0;
    ready = 0;
}

bool operator==(const MersenneTwister& a, const MersenneTwister& b)
{
    if (a.initialised != MersenneTwister::stateSize || b.initialised != MersenneTwister::stateSize) {
        MersenneTwister wholeA = a;
        MersenneTwister wholeB = b;
        wholeA.complete();
        wholeB.complete();
        return wholeA == wholeB;
    }
    return a.next == b.next && a.state == b.state;
}

MersenneTwister::State MersenneTwister::getState() const
{
    MersenneTwister whole = *this;
    whole.complete();
    State value;
    value.words = whole.state;
    value.position = static_cast<std::uint32_t>(whole.next);
    return value;
}

bool MersenneTwister::isValid(const State& value)
{
    if (value.position > stateSize) {
        return false;
    }
    // The next twist reads only the top bit of the first word; its other bits are one output.
    if ((value.words[0] & upperMask) != 0) {
        return true;
    }
    return std::any_of(value.words.begin() + 1, value.words.end(), [](std::uint32_t word) { return word != 0; });
}

bool MersenneTwister::setState(const State& value)
{
    if (!isValid(value)) {
        return false;
    }
    state = value.words;
    for (std::size_t index = 0; index < stateSize; ++index) {
        outputs[index] = temper(state[index]);
    }
    next = value.position;
    ready = stateSize;
    initialised = stateSize;
    twisted = stateSize;
    return true;
}

namespace {

// The initial words [from, to) of a seed, each from the one before.
inline void initialise(std::uint32_t* words, std::size_t from, std::size_t to)
{
    for (std::size_t index = from; index < to; ++index) {
        const std::uint32_t previous = words[index - 1];
        words[index] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(index);
    }
}

} // namespace

void MersenneTwister::produce()
{
    if (twisted == stateSize) {
        refill();
        return;
    }
    // Word n of the first twist reads the initial words n + 1 and n + 397, and words are twisted
    // in order, so a run needs the initial words up to its end + 397 and nothing twisted after it.
    const std::size_t end = twisted + freshRun;
    if (end > stateSize - shiftSize) {
        complete();
        return;
    }
    std::uint32_t* const words = state.data();
    if (initialised < end + shiftSize) {
        initialise(words, initialised, end + shiftSize);
        initialised = end + shiftSize;
    }
    for (std::size_t index = twisted; index < end; ++index) {
        words[index] = twistWord(words[index], words[index + 1], words[index + shiftSize]);
        outputs[index] = temper(words[index]);
    }
    twisted = end;
    ready = end;
}

void MersenneTwister::complete()
{
    if (initialised == stateSize && twisted == stateSize) {
        return;
    }
    std::uint32_t* const words = state.data();
    initialise(words, initialised, stateSize);
    initialised = stateSize;
    constexpr std::size_t firstPart = stateSize - shiftSize;
    for (std::size_t index = twisted; index < firstPart; ++index) {
        words[index] = twistWord(words[index], words[index + 1], words[index + shiftSize]);
    }
    for (std::size_t index = std::max(twisted, firstPart); index < stateSize - 1; ++index) {
        words[index] = twistWord(words[index], words[index + 1], words[index - firstPart]);
    }
    words[stateSize - 1] = twistWord(words[stateSize - 1], words[0], words[shiftSize - 1]);
    for (std::size_t index = twisted; index < stateSize; ++index) {
        outputs[index] = temper(words[index]);
    }
    twisted = stateSize;
    ready = stateSize;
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
    ready = stateSize;
}

} // namespace ferun::core
