#include "Ferun/Core/Entity.h"
#include "Ferun/Core/EntityManager.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using ferun::core::Packet;

struct Thing : ferun::core::Entity {};

struct Definitions {
    std::map<std::string, int> values{{"a", 1}, {"Units/Scout", 2}};
    int* find(const std::string& name)
    {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : &found->second;
    }
};

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

// Packets come from peers and save files. The first bytes of the input are a script of reads,
// the rest is the packet; every read must stay inside the packet, leave a spent packet alone and
// never size anything beyond the bytes it holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        ferun::core::logger.setLogFile({});
        return true;
    }();
    (void)quiet;
    static ferun::core::EntityManager<Thing>* const manager = [] {
        auto* entities = new ferun::core::EntityManager<Thing>;
        for (int index = 0; index < 4; ++index) {
            entities->add(std::make_unique<Thing>());
        }
        entities->remove(2);
        return entities;
    }();
    static Definitions definitions;

    if (size == 0) {
        return 0;
    }
    const std::size_t scriptSize = data[0] % 32;
    if (size < 1 + scriptSize) {
        return 0;
    }
    const std::uint8_t* script = data + 1;
    Packet packet;
    packet.encodeData(data + 1 + scriptSize, size - 1 - scriptSize);

    for (std::size_t step = 0; step < scriptSize; ++step) {
        const bool wasValid = packet.isValid();
        const std::uint64_t before = packet.getDecodePosition();
        const std::uint64_t remaining = packet.getRemainingSize();
        switch (script[step] % 16) {
        case 0: {
            std::int8_t value = 0;
            packet.decode(value);
            break;
        }
        case 1: {
            std::uint16_t value = 0;
            packet.decode(value);
            break;
        }
        case 2: {
            std::int32_t value = 0;
            packet.decode(value);
            break;
        }
        case 3: {
            std::uint64_t value = 0;
            packet.decode(value);
            break;
        }
        case 4: {
            double value = 0;
            packet.decode(value);
            float single = 0;
            packet.decode(single);
            break;
        }
        case 5: {
            bool value = false;
            packet.decode(value);
            check(value == true || value == false);
            break;
        }
        case 6: {
            std::string value = "kept";
            packet.decode(value);
            check(packet.isValid() || value == "kept");
            break;
        }
        case 7: {
            std::vector<std::string> values;
            packet.decode(values);
            check(values.size() <= remaining);
            // What was read encodes and reads back the same.
            if (packet.isValid()) {
                Packet copy;
                copy.encode(values);
                std::vector<std::string> again;
                copy.decode(again);
                check(again == values && copy.isValid() && copy.getRemainingSize() == 0);
            }
            break;
        }
        case 8: {
            std::set<std::string> values;
            packet.decode(values);
            check(values.size() <= remaining);
            break;
        }
        case 9: {
            const std::uint64_t minimum = script[step] / 16 + 1;
            const std::uint32_t count = packet.readCount(minimum);
            check(std::uint64_t(count) * minimum <= packet.getRemainingSize());
            break;
        }
        case 10: {
            Thing* entity = nullptr;
            packet.decodeEntity(entity, *manager);
            check(!entity || entity == manager->find(entity->getID()));
            break;
        }
        case 11: {
            int* definition = nullptr;
            packet.decodeDataReference(definition, definitions);
            break;
        }
        case 12: {
            std::uint32_t value = 0;
            packet.decode(value, script[step] / 16);
            break;
        }
        case 13: {
            char buffer[16];
            packet.decodeData(buffer, script[step] / 16);
            break;
        }
        case 14: {
            const Packet copy = packet;
            check(copy.getDecodePosition() == packet.getDecodePosition() && copy.isValid() == packet.isValid());
            break;
        }
        default:
            packet.encode(std::uint8_t(script[step]));
            break;
        }
        check(packet.getDecodePosition() <= packet.getSize());
        check(packet.getDecodePosition() >= before);
        check(wasValid || !packet.isValid());
        check(wasValid || packet.getDecodePosition() == before);
    }
    return 0;
}
