#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ferun::core {

// The 32-bit Mersenne Twister (MT19937): for every seed the same outputs as std::mt19937, which
// the standard fixes, so seeded maps stay as they were. It differs in how the work is laid out:
// each refill twists the whole state and tempers all 624 outputs in straight loops the compiler
// turns into vector code, so a draw is one load and one compare. The map generator takes
// hundreds of millions of draws, where std::mt19937's per-draw tempering and index bookkeeping
// cost more than the use made of them.
// A fresh seed is worked out lazily: output n of the first block needs only the initial words up
// to n + 397, so the first outputs come in small runs and the rest of the block is made once a
// draw reaches past them. A caller that reseeds often and then draws a few numbers pays for
// about 400 initial words instead of 624 words, a twist and a tempering of the whole block.
class MersenneTwister {
public:
    using result_type = std::uint32_t;

    static constexpr std::size_t stateSize = 624;
    static constexpr result_type defaultSeed = 5489u;

    MersenneTwister() { seed(defaultSeed); }
    explicit MersenneTwister(result_type value) { seed(value); }

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xFFFFFFFFu; }

    // The standard initialisation of MT19937 from one word; the next output starts a new block.
    void seed(result_type value = defaultSeed);

    result_type operator()()
    {
        if (next == ready) [[unlikely]] {
            produce();
        }
        return outputs[next++];
    }

    void discard(unsigned long long count)
    {
        for (; count != 0; --count) {
            (*this)();
        }
    }

    // Equal engines give equal outputs from here on.
    friend bool operator==(const MersenneTwister& a, const MersenneTwister& b);

    // The engine's whole state, as std::mt19937 lays it out: the 624 words of the block being
    // drawn and the position of the next output in it (stateSize: the block is used up and the
    // next draw twists the words into the next one). An engine set to a state it gave continues
    // its outputs exactly, whatever it drew before.
    struct State {
        std::array<std::uint32_t, stateSize> words{};
        std::uint32_t position = 0;
    };
    State getState() const;
    // False, and the engine left as it was, for a position past the block or words that no
    // seed reaches: with the top bit of the first word and all of the others zero, every later
    // block would be zero too. A state read from a file or a peer is checked here.
    bool setState(const State& value);
    static bool isValid(const State& value);

private:
    // Makes the next outputs: the next run of a fresh seed's first block, or the next block.
    void produce();
    // Twists the state into the next 624 words and tempers them into outputs.
    void refill();
    // Makes the rest of a fresh seed's first block, so that the state is whole.
    void complete();

    std::array<std::uint32_t, stateSize> state{};
    std::array<std::uint32_t, stateSize> outputs{};
    std::size_t next = stateSize;
    // Outputs made so far in this block: next may reach it.
    std::size_t ready = stateSize;
    // While a fresh seed's first block is made in runs: the initial words worked out so far and
    // the words twisted so far; both are stateSize once the block is whole.
    std::size_t initialised = stateSize;
    std::size_t twisted = stateSize;
};

} // namespace ferun::core
