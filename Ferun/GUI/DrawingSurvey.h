#pragma once

#include "Ferun/Core/Box.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace ferun::gui {

class Component;

// What the components of one frame draw, in the order they draw it: for each one the box it
// covers (GUI units, within the clip in force) and the bytes of everything its pixels follow
// from. Two frames' surveys with the same components in the same order differ only where a
// record's bytes differ, so the picture changed only inside those records' old and new boxes.
class DrawingSurvey {
public:
    // Starts the record of one component's drawing; what is added until the next begin is its.
    void begin(const Component& component, const ferun::core::Box& covered);
    // Plain values only, added field by field: padding would make equal states differ.
    template <typename Value>
    void add(const Value& value)
    {
        static_assert(std::is_trivially_copyable_v<Value> && std::has_unique_object_representations_v<Value>);
        addBytes(&value, sizeof value);
    }
    void add(float value) { addBytes(&value, sizeof value); }
    void add(double value) { addBytes(&value, sizeof value); }
    void add(bool value) { add(static_cast<std::uint8_t>(value ? 1 : 0)); }
    void add(const ferun::core::Vector& value);
    void add(const ferun::core::Box& value);
    void addBytes(const void* data, std::size_t size);
    void clear();
    // The part of the box inside the clip; empty (no width or no height) when none is.
    static ferun::core::Box intersect(const ferun::core::Box& box, const ferun::core::Box& clip);

    std::size_t getRecordCount() const { return records.size(); }
    // What changed since the earlier survey: false when the two do not draw the same
    // components in the same order (the whole picture may have changed); otherwise changed
    // is the smallest box around the old and the new boxes of every record that differs, and
    // any says whether there is one.
    bool findChanges(const DrawingSurvey& earlier, ferun::core::Box& changed, bool& any) const;

private:
    struct Record {
        const Component* component = nullptr;
        ferun::core::Box covered;
        std::size_t first = 0;
        std::size_t end = 0;
    };
    bool isSame(const Record& record, const DrawingSurvey& earlier, const Record& earlierRecord) const;

    std::vector<Record> records;
    std::vector<unsigned char> bytes;
};

} // namespace ferun::gui
