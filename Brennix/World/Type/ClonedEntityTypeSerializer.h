#pragma once

#include "Brennix/World/Type/EntityTypeSerializer.h"
#include "Ferun/Core/Packet.h"

#include <string>

namespace brennix::world {

// Entities copied from named templates (actions, quests): the template's name and a zero byte
// come before the id, and reading makes a new copy of that template, with the template
// registry's fallback for a name it no longer holds.
template <typename T, typename TemplateManager>
class ClonedEntityTypeSerializer : public EntityTypeSerializer<T> {
public:
    explicit ClonedEntityTypeSerializer(const TemplateManager& templates) : templates(templates) {}

    // After a failed read the packet is invalid and nothing is made.
    std::unique_ptr<T> create(ferun::core::Packet& packet, World&) const override
    {
        std::string name;
        packet.decode(name);
        if (!packet.isValid()) {
            return nullptr;
        }
        return templates.get(name, true).clone();
    }

    void writeType(ferun::core::Packet& packet, const T& entity) const override { packet.encode(entity.getRegisteredName()); }

private:
    const TemplateManager& templates;
};

} // namespace brennix::world
