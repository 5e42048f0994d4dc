#include "Ferun/GUI/DrawingSurvey.h"

#include <algorithm>
#include <cstring>

namespace ferun::gui {

namespace {

ferun::core::Box unite(const ferun::core::Box& first, const ferun::core::Box& second)
{
    const ferun::core::Vector& a = first.getMin();
    const ferun::core::Vector& b = first.getMax();
    const ferun::core::Vector& c = second.getMin();
    const ferun::core::Vector& d = second.getMax();
    return {ferun::core::Vector(std::min(a.x, c.x), std::min(a.y, c.y), 0, 1),
            ferun::core::Vector(std::max(b.x, d.x), std::max(b.y, d.y), 0, 1)};
}

bool isEmpty(const ferun::core::Box& box) { return !(box.getWidth() > 0) || !(box.getHeight() > 0); }

} // namespace

void DrawingSurvey::begin(const Component& component, const ferun::core::Box& covered)
{
    if (!records.empty()) {
        records.back().end = bytes.size();
    }
    Record record;
    record.component = &component;
    record.covered = covered;
    record.first = bytes.size();
    record.end = bytes.size();
    records.push_back(record);
}

void DrawingSurvey::add(const ferun::core::Vector& value)
{
    for (const float part : {value.x, value.y, value.z, value.w}) {
        add(part);
    }
}

void DrawingSurvey::add(const ferun::core::Box& value)
{
    add(value.getMin());
    add(value.getMax());
}

void DrawingSurvey::addBytes(const void* data, std::size_t size)
{
    const auto* first = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), first, first + size);
    if (!records.empty()) {
        records.back().end = bytes.size();
    }
}

ferun::core::Box DrawingSurvey::intersect(const ferun::core::Box& box, const ferun::core::Box& clip)
{
    const ferun::core::Vector& a = box.getMin();
    const ferun::core::Vector& b = box.getMax();
    const ferun::core::Vector& c = clip.getMin();
    const ferun::core::Vector& d = clip.getMax();
    const float left = std::max(a.x, c.x);
    const float top = std::max(a.y, c.y);
    return {ferun::core::Vector(left, top, 0, 1),
            ferun::core::Vector(std::max(left, std::min(b.x, d.x)), std::max(top, std::min(b.y, d.y)), 0, 1)};
}

void DrawingSurvey::clear()
{
    records.clear();
    bytes.clear();
}

bool DrawingSurvey::isSame(const Record& record, const DrawingSurvey& earlier, const Record& earlierRecord) const
{
    const std::size_t size = record.end - record.first;
    return record.covered == earlierRecord.covered && size == earlierRecord.end - earlierRecord.first &&
           (size == 0 || std::memcmp(bytes.data() + record.first, earlier.bytes.data() + earlierRecord.first, size) == 0);
}

bool DrawingSurvey::findChanges(const DrawingSurvey& earlier, ferun::core::Box& changed, bool& any) const
{
    any = false;
    if (records.size() != earlier.records.size()) {
        return false;
    }
    for (std::size_t index = 0; index < records.size(); ++index) {
        const Record& record = records[index];
        const Record& earlierRecord = earlier.records[index];
        if (record.component != earlierRecord.component) {
            return false;
        }
        if (isSame(record, earlier, earlierRecord)) {
            continue;
        }
        // A record that covers nothing now or before draws nothing there.
        for (const ferun::core::Box* box : {&record.covered, &earlierRecord.covered}) {
            if (isEmpty(*box)) {
                continue;
            }
            changed = any ? unite(changed, *box) : *box;
            any = true;
        }
    }
    return true;
}

} // namespace ferun::gui
