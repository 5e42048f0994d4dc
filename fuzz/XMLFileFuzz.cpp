#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Serializable.h"
#include "Ferun/Core/XMLFile.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Walks every element the way definitions are read, reaching the deepest one.
class Walker : public ferun::core::Serializable {
public:
    void deserializeNode(const Node& node) override
    {
        bytes += node.first.size() + node.second.data().size();
        deserialize(node);
    }
    std::size_t bytes = 0;
};

// The deepest element nesting under tree; attributes are no level of their own.
unsigned nestingOf(const boost::property_tree::ptree& tree)
{
    unsigned deepest = 0;
    for (const auto& child : tree) {
        if (child.first != "<xmlattr>") {
            deepest = std::max(deepest, 1 + nestingOf(child.second));
        }
    }
    return deepest;
}

} // namespace

// Definitions, blueprints and language files come from mods: any bytes must either parse or
// fail with the parser's error, never crash or run out of stack: what parses nests no deeper
// than the limit checked before parsing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        ferun::core::logger.setLogFile({});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    boost::property_tree::ptree tree;
    try {
        ferun::core::readXMLText(text, tree);
    } catch (const boost::property_tree::xml_parser::xml_parser_error&) {
        return 0;
    }
    if (nestingOf(tree) > ferun::core::maxXMLNesting) {
        std::abort();
    }
    Walker walker;
    for (const auto& element : tree) {
        walker.deserialize(element);
    }
    return 0;
}
