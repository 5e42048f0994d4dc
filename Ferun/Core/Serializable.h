#pragma once

// Only the forward declarations of the property tree: nearly every header of the engine
// includes this one, and the tree's full definition is heavy.
#include "Ferun/Core/XMLFile.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <string>
#include <utility>

namespace ferun::core {

class Packet;

// The root of every object that is read from an XML definition or travels in a packet.
// An object is handed its element as a property-tree entry and receives the element's
// attributes and child elements one by one through deserializeNode.
class Serializable {
public:
    // One child entry of a property tree: the element, attribute or child name and its subtree.
    using Node = std::pair<const std::string, boost::property_tree::ptree>;

    virtual ~Serializable() = default;

    // Walks the element: every attribute (in document order), then every child element.
    // The element's own text is not passed on.
    virtual void deserialize(const Node& node);
    virtual void deserialize(Packet& packet);
    // Logs the "Invalid node" warning; derived classes accept their own names first.
    virtual void deserializeNode(const Node& node);
    virtual void serialize(Packet& packet) const;

    // The name and the text (an element's text or an attribute's value) of an entry, for
    // headers that do without the property tree's definition.
    static const std::string& getNodeName(const Node& node);
    static const std::string& getNodeText(const Node& node);
};

} // namespace ferun::core
