#include "Ferun/Video/VertexLayout.h"

namespace ferun::video {

void VertexLayout::addAttribute(const std::string& name, std::uint32_t attributeSize)
{
    attributes.emplace_back(name, attributeSize);
    size += attributeSize;
}

std::uint32_t VertexLayout::getOffset(const std::string& name) const
{
    std::uint32_t offset = 0;
    for (const Attribute& attribute : attributes) {
        if (attribute.first == name) {
            return offset;
        }
        offset += attribute.second;
    }
    return size;
}

bool VertexLayout::hasAttribute(const std::string& name) const
{
    for (const Attribute& attribute : attributes) {
        if (attribute.first == name) {
            return true;
        }
    }
    return false;
}

std::uint32_t VertexLayout::getAttributeSize(const std::string& name) const
{
    for (const Attribute& attribute : attributes) {
        if (attribute.first == name) {
            return attribute.second;
        }
    }
    return 0;
}

void VertexLayout::clear()
{
    attributes.clear();
    size = 0;
}

} // namespace ferun::video
