#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace ferun::core {

// The one reader and writer of every XML file of the engine and the game, so that the
// configuration, string tables, blueprints and definitions all rest on the same settings.
//
// Reading drops comments and keeps element text exactly as written; attributes land under
// a "<xmlattr>" child placed before the child elements. Failures throw boost's
// xml_parser_error ("<unspecified file>(line): reason", or "...: read error").
void readXMLFile(const std::filesystem::path& path, boost::property_tree::ptree& tree);

// As readXMLFile, and gives the write time of the bytes it read, counted as
// std::filesystem::last_write_time counts it. It comes from the open file, so a loader that
// records it needs no second look-up of the path, and a change made after the read is still
// seen as a change.
void readXMLFile(const std::filesystem::path& path, boost::property_tree::ptree& tree, std::int64_t& lastWriteTime);

// Parses a document held in memory with the same settings and limits as readXMLFile.
void readXMLText(const std::string& text, boost::property_tree::ptree& tree);

// Writes the declaration line, then one element a line, indented with one tab a level.
// The document goes to a temporary file beside the target and is renamed into place, so
// a failed write never leaves a half-written configuration behind. Failures throw
// xml_parser_error with the reason "write error".
void writeXMLFile(const std::filesystem::path& path, const boost::property_tree::ptree& tree);

// Reads a file of named values, the form of string tables and colour files:
//   <root><element name="..." value="..."/>...</root>
// and hands each value with its key to take(key, value) in document order. The key is the
// name, after the file's name and "/" when prefix is set; elements of other names and
// values without a name are skipped. A file that does not exist is no error; anything else
// (unreadable, malformed, wrong root, a missing attribute) throws, after the values before
// it were handed over.
void readNamedValues(const std::filesystem::path& path, const std::string& root, const std::string& element,
                     bool prefix, const std::function<void(const std::string& key, const std::string& value)>& take);

// The deepest element nesting a document may have. The parser and the tree recurse once
// per level, so a small hostile file of a few hundred thousand "<a>" would otherwise
// overflow the stack; real definitions nest fewer than twenty levels.
constexpr unsigned maxXMLNesting = 256;

// The most children (elements, texts and attributes) one element may have. Each becomes a
// node of the tree, several allocations that a reader then walks, so a file of a million
// "<a/>" in one element would cost seconds and hundreds of megabytes before any reader could
// refuse it; the parsed document is counted first, without copying. The largest real element,
// a language's table of texts, has some 700 entries; 65,536 = 2^16 leaves a factor of 90.
constexpr std::size_t maxXMLChildren = std::size_t(1) << 16;

} // namespace ferun::core
