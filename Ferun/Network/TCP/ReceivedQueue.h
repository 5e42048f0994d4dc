#pragma once

#include "Ferun/Network/Packet.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ferun::network::tcp {

// The packets received from one connection, in arrival order, until the main thread takes them:
// the I/O threads append at the back, the main thread takes from the front, both under the
// communicator's lock.
//
// The entries' memory stays from one burst to the next. A deque would take a block every few
// packets on an I/O thread and free it on the main thread, which costs both more than handling a
// small packet; here the taken entries at the front are reused once the queue is empty, or moved
// over when they fill half of it and it would otherwise grow. Memory beyond keptCapacity entries
// is given back when the queue empties after a burst that used less than a quarter of it: a
// flood's memory goes once traffic is back to normal, while bursts of the same large size keep
// theirs instead of growing it anew each time.
class ReceivedQueue {
public:
    // A received packet and its place in the arrival order of its communicator.
    struct Entry {
        std::uint64_t sequence;
        Packet packet;
    };

    // Memory for up to this many entries is never given back.
    static constexpr std::size_t keptCapacity = 4096;

    bool empty() const { return head == entries.size(); }
    std::size_t size() const { return entries.size() - head; }
    // The oldest entry; the queue must not be empty.
    Entry& front() { return entries[head]; }
    const Entry& front() const { return entries[head]; }
    // The entry this many places after the front (index < size()).
    Entry& operator[](std::size_t index) { return entries[head + index]; }

    void push_back(Entry&& entry)
    {
        if (head >= compactAt && 2 * head >= entries.size() && entries.size() == entries.capacity()) {
            // Taken entries fill the front half: the rest moves down instead of the memory growing.
            entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(head));
            head = 0;
        }
        entries.push_back(std::move(entry));
        if (entries.size() - head > longest) {
            longest = entries.size() - head;
        }
    }

    void pop_front()
    {
        entries[head].packet = Packet();
        if (++head == entries.size()) {
            clear();
        }
    }

    void clear()
    {
        head = 0;
        if (entries.capacity() > keptCapacity && 4 * longest < entries.capacity()) {
            std::vector<Entry>().swap(entries);
        } else {
            entries.clear();
        }
        longest = 0;
    }

    // Entries the memory has room for (taken ones at the front included).
    std::size_t getCapacity() const { return entries.capacity(); }

private:
    // A queue with fewer taken entries than this grows rather than moves its entries.
    static constexpr std::size_t compactAt = 64;

    std::vector<Entry> entries;
    std::size_t head = 0;
    // The most entries waiting at once since the queue was last empty.
    std::size_t longest = 0;
};

} // namespace ferun::network::tcp
