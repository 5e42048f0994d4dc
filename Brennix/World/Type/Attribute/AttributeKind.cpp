#include "Brennix/World/Type/Attribute/AttributeKind.h"

#include <array>
#include <unordered_map>

namespace brennix::world::attribute {

namespace {

struct KindRecord {
    std::string name;
    std::uint16_t flags;
};

const std::array<KindRecord, attributeKindCount>& getRecords()
{
    static const std::array<KindRecord, attributeKindCount> records{{
#define BRENNIX_ATTRIBUTE_KIND(name, flags) {#name, static_cast<std::uint16_t>(flags)},
        BRENNIX_ATTRIBUTE_KINDS
#undef BRENNIX_ATTRIBUTE_KIND
    }};
    return records;
}

} // namespace

const std::string& getName(AttributeKind kind) { return getRecords()[static_cast<std::size_t>(kind)].name; }

std::uint16_t getFlags(AttributeKind kind) { return getRecords()[static_cast<std::size_t>(kind)].flags; }

bool findEffectKind(const std::string& elementName, AttributeKind& kind)
{
    // Built once; only read afterwards, so loading threads share it without a lock.
    static const std::unordered_map<std::string, AttributeKind> keys = [] {
        std::unordered_map<std::string, AttributeKind> result;
        const auto& records = getRecords();
        for (std::size_t index = 0; index < records.size(); ++index) {
            if ((records[index].flags & flag::effectKey) != 0) {
                std::string key = records[index].name;
                key[0] = static_cast<char>(key[0] - 'A' + 'a');
                result.emplace(std::move(key), static_cast<AttributeKind>(index));
            }
        }
        return result;
    }();
    const auto found = keys.find(elementName);
    if (found == keys.end()) {
        return false;
    }
    kind = found->second;
    return true;
}

} // namespace brennix::world::attribute
