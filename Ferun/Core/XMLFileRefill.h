#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstdint>
#include <filesystem>

namespace ferun::core {

class CRC32;

// As readXMLFile (XMLFile.h), for a reader that reads many documents of much the same shape one
// after another into one tree and is done with each before the next: the tree is made to hold
// the new document, reusing the entries of the old one in order for as long as the element and
// attribute names agree at each level, so a document shaped like the one before costs no
// allocation per element. The resulting tree is the one readXMLFile would give. A document that
// fails to parse leaves the tree as it was.
//
// Kept apart from XMLFile.h, which most of the code base includes, because only the XML loader
// needs it.
void refillXMLFile(const std::filesystem::path& path, boost::property_tree::ptree& tree, std::int64_t& lastWriteTime);

// The same, and the file's bytes as they were read go into the checksum (before they are
// parsed, also when parsing then fails): a loader that checks its files needs not read them
// again.
void refillXMLFile(const std::filesystem::path& path, boost::property_tree::ptree& tree, std::int64_t& lastWriteTime,
                   CRC32& checksum);

} // namespace ferun::core
