#include "Ferun/Core/XMLFile.h"

#include "Ferun/Core/AtomicFileWriter.h"
#include "Ferun/Core/CRC32.h"
#include "Ferun/Core/DefaultInitAllocator.h"
#include "Ferun/Core/XMLFileRefill.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferun::core {

namespace {

using boost::property_tree::xml_parser::xml_parser_error;

// Skips to just past the next occurrence of `end`, or to the end of the text.
std::size_t skipPast(std::string_view text, std::size_t position, const char* end)
{
    const std::size_t found = text.find(end, position);
    return found == std::string_view::npos ? text.size() : found + std::char_traits<char>::length(end);
}

// Whether the parser takes the character for a blank between names and attributes.
bool isMarkupBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// From inside a document type declaration to just past its end: the first '>' outside square
// brackets, which nest and may hold '>' (an internal subset).
std::size_t skipDocumentType(std::string_view text, std::size_t position)
{
    while (position < text.size() && text[position] != '>') {
        if (text[position] == '[') {
            unsigned depth = 1;
            for (++position; position < text.size() && depth > 0; ++position) {
                if (text[position] == '[') {
                    ++depth;
                } else if (text[position] == ']') {
                    --depth;
                }
            }
        } else {
            ++position;
        }
    }
    return std::min(position + 1, text.size());
}

// The end of the start tag at position: its '>', or the end of the text. The element's name runs
// to a blank, '/', '>' or '?', and may hold quotes and '='; after it only an attribute's value
// (a quote after the attribute's '=' and any blanks, up to the same quote) may hold '>'.
std::size_t findStartTagEnd(std::string_view text, std::size_t position)
{
    std::size_t end = position + 1;
    while (end < text.size() && !isMarkupBlank(text[end]) && text[end] != '/' && text[end] != '>' && text[end] != '?') {
        ++end;
    }
    for (; end < text.size() && text[end] != '>'; ++end) {
        if (text[end] != '=') {
            continue;
        }
        std::size_t quote = end + 1;
        while (quote < text.size() && isMarkupBlank(text[quote])) {
            ++quote;
        }
        if (quote < text.size() && (text[quote] == '"' || text[quote] == '\'')) {
            const std::size_t closing = text.find(text[quote], quote + 1);
            if (closing == std::string_view::npos) {
                return text.size();
            }
            end = closing;
        }
    }
    return end;
}

// The deepest element nesting of a document, counted with the parser's own lexical rules:
// comments, CDATA, processing instructions and declarations open nothing, a document type's
// internal subset may hold any markup, quoted attribute values may hold '>' and "/>" closes an
// element at once. For malformed input the count may be off, but never below the depth the
// parser reaches before it gives up.
unsigned measureNesting(std::string_view text)
{
    unsigned depth = 0;
    unsigned deepest = 0;
    std::size_t position = 0;
    while ((position = text.find('<', position)) != std::string_view::npos) {
        if (text.compare(position, 4, "<!--") == 0) {
            position = skipPast(text, position + 4, "-->");
        } else if (text.compare(position, 9, "<![CDATA[") == 0) {
            position = skipPast(text, position + 9, "]]>");
        } else if (text.compare(position, 2, "<?") == 0) {
            position = skipPast(text, position + 2, "?>");
        } else if (text.compare(position, 9, "<!DOCTYPE") == 0 && position + 9 < text.size() &&
                   isMarkupBlank(text[position + 9])) {
            position = skipDocumentType(text, position + 9);
        } else if (text.compare(position, 2, "<!") == 0) {
            position = skipPast(text, position + 2, ">");
        } else if (text.compare(position, 2, "</") == 0) {
            if (depth > 0) {
                --depth;
            }
            position = skipPast(text, position + 2, ">");
        } else {
            const std::size_t end = findStartTagEnd(text, position);
            const bool selfClosing = end < text.size() && text[end - 1] == '/';
            if (!selfClosing) {
                ++depth;
                deepest = std::max(deepest, depth);
            }
            position = end;
        }
    }
    return deepest;
}

// Appends a child entry with the given name and an empty tree. The tree has no move
// constructor, so an entry is always copied into its place, and a fresh entry built for every
// node would cost its containers twice: instead each thread keeps a few empty entries by name
// (documents repeat their element and attribute names) and copies the one that matches.
boost::property_tree::ptree& addChild(boost::property_tree::ptree& parent, const char* name, std::size_t size)
{
    using Entry = boost::property_tree::ptree::value_type;
    constexpr std::size_t slotCount = 64;
    thread_local std::optional<Entry> prototypes[slotCount];
    std::uint32_t hash = 2166136261u;
    for (std::size_t index = 0; index < size; ++index) {
        hash = (hash ^ static_cast<unsigned char>(name[index])) * 16777619u;
    }
    std::optional<Entry>& prototype = prototypes[hash % slotCount];
    if (!prototype || std::string_view(prototype->first) != std::string_view(name, size)) {
        prototype.emplace(std::piecewise_construct, std::forward_as_tuple(name, size), std::forward_as_tuple());
    }
    return parent.push_back(*prototype)->second;
}

// Adds a stretch of text or a CDATA section to the data of the element it is in. Text made
// only of blanks and line breaks is left out, since it only separates tags (indentation) and is
// no text; the stretches and sections of one element are joined as written.
void appendText(const boost::property_tree::detail::rapidxml::xml_node<char>* node,
                boost::property_tree::ptree& element)
{
    const std::string_view text(node->value(), node->value_size());
    if (node->type() == boost::property_tree::detail::rapidxml::node_cdata ||
        text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
        element.data().append(text);
    }
}

// Adds a parsed node to the tree as the property tree's reader does, with two differences:
// comments are dropped, and a text piece made only of blanks and line breaks is left out,
// since it only separates tags (indentation) and is no text. Text pieces and CDATA sections
// of one element are joined into its data as written.
void convertNode(const boost::property_tree::detail::rapidxml::xml_node<char>* node, boost::property_tree::ptree& parent,
                 std::size_t& entries)
{
    namespace rapidxml = boost::property_tree::detail::rapidxml;
    using boost::property_tree::ptree;
    switch (node->type()) {
    case rapidxml::node_element: {
        ptree& element = addChild(parent, node->name(), node->name_size());
        ++entries;
        if (node->first_attribute() != nullptr) {
            static const char attributesName[] = "<xmlattr>";
            ptree& attributes = addChild(element, attributesName, sizeof attributesName - 1);
            ++entries;
            for (const rapidxml::xml_attribute<char>* attribute = node->first_attribute(); attribute != nullptr;
                 attribute = attribute->next_attribute()) {
                addChild(attributes, attribute->name(), attribute->name_size())
                    .data()
                    .assign(attribute->value(), attribute->value_size());
                ++entries;
            }
        }
        for (const rapidxml::xml_node<char>* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
            convertNode(child, element, entries);
        }
        break;
    }
    case rapidxml::node_data:
    case rapidxml::node_cdata:
        appendText(node, parent);
        break;
    default:
        break;
    }
}

// The child entry named name at position among parent's children: the entry there when it has
// that name (position then moves past it), otherwise a new empty one added last, after every
// entry from position on was removed (position is then the end). Only addChild adds entries:
// with a second way of inserting, the compiler no longer inlines the container's insertion
// into it, which made every read of a blueprint 1.5% slower.
boost::property_tree::ptree& refillChild(boost::property_tree::ptree& parent,
                                         boost::property_tree::ptree::iterator& position, const char* name,
                                         std::size_t size, std::size_t& made)
{
    if (position != parent.end()) {
        if (std::string_view(position->first) == std::string_view(name, size)) {
            return (position++)->second;
        }
        position = parent.erase(position, parent.end());
    }
    ++made;
    return addChild(parent, name, size);
}

// Makes the children and data of `into` those that convertNode gives for the parsed nodes from
// first on, reusing the entries it already has where the names agree: the same tree as
// converting into an empty one, with an allocation only for an entry that did not fit.
void refillNodes(const boost::property_tree::detail::rapidxml::xml_node<char>* first,
                 boost::property_tree::ptree& into, boost::property_tree::ptree::iterator position, std::size_t& made)
{
    namespace rapidxml = boost::property_tree::detail::rapidxml;
    using boost::property_tree::ptree;
    for (const rapidxml::xml_node<char>* node = first; node != nullptr; node = node->next_sibling()) {
        switch (node->type()) {
        case rapidxml::node_element: {
            ptree& element = refillChild(into, position, node->name(), node->name_size(), made);
            element.data().clear();
            ptree::iterator inside = element.begin();
            if (node->first_attribute() != nullptr) {
                static const char attributesName[] = "<xmlattr>";
                ptree& attributes = refillChild(element, inside, attributesName, sizeof attributesName - 1, made);
                attributes.data().clear();
                ptree::iterator next = attributes.begin();
                for (const rapidxml::xml_attribute<char>* attribute = node->first_attribute(); attribute != nullptr;
                     attribute = attribute->next_attribute()) {
                    ptree& value = refillChild(attributes, next, attribute->name(), attribute->name_size(), made);
                    if (!value.empty()) {
                        value.clear();
                    }
                    value.data().assign(attribute->value(), attribute->value_size());
                }
                attributes.erase(next, attributes.end());
            }
            refillNodes(node->first_node(), element, inside, made);
            break;
        }
        case rapidxml::node_data:
        case rapidxml::node_cdata:
            appendText(node, into);
            break;
        default:
            break;
        }
    }
    into.erase(position, into.end());
}

// Keeps room in the calling thread's heap for the trees it builds next, given the entries of the
// tree it just built.
//
// glibc grows the heap of a thread other than the first (whose heap grows through brk, in
// larger steps) by just the pages a request lacks, one mprotect call at a time, which takes the
// process's memory map for writing and so stalls the page faults of every other thread; each
// new page then faults on its first touch. A bulk load on the pool, thousands of small trees of
// about 300 bytes an entry on every worker, thus made a system call per page on each worker,
// all contending for the map, and the faults came one by one. Instead, whenever the trees built
// since have used up the room made last time, a block is taken and handed straight back: the
// heap grows by the whole block in one call, its new pages are mapped in one more, and the
// nodes that follow are cut from it. The block stays under the 64 KiB from which a free may
// trim the heap, so the room is still there afterwards. The sanitizers' allocator grows
// otherwise and is left alone.
void keepRoomForTrees(std::size_t entries)
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    constexpr std::size_t blockSize = 60 * 1024;
    // A node with its pair of strings and links, the container of its children and that
    // container's header node take 128 + 32 + 128 bytes of heap; with the longer texts and the
    // documents' own objects a small definition takes about 330 bytes an entry. Counting a
    // little more makes room a little early rather than let the heap grow page by page.
    constexpr std::size_t bytesPerEntry = 384;
    thread_local std::size_t room = 0;
    const std::size_t used = entries * bytesPerEntry;
    if (used < room) {
        room -= used;
        return;
    }
    room = blockSize;
    void* block = std::malloc(blockSize);
    if (block == nullptr) {
        return;
    }
#if defined(MADV_POPULATE_WRITE)
    // Only the pages of a block above every block before it in the same 64 MiB (the size of a
    // thread's heap) is new to the heap and so unmapped. Memory lower down is either a block
    // made before or what the heap got back from freed trees (a reload), mapped already:
    // asking for it again would still walk every page, which cost a twentieth of a reload on
    // one thread.
    thread_local std::uintptr_t region = 0;
    thread_local std::uintptr_t highest = 0;
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + pageSize - 1) & ~(pageSize - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + blockSize) & ~(pageSize - 1);
    if (begin >> 26 != region) {
        region = begin >> 26;
        highest = 0;
    }
    const std::uintptr_t from = std::max(begin, highest);
    if (end > from) {
        highest = end;
        // Older kernels refuse the advice; the pages then fault as they are touched.
        (void)::madvise(reinterpret_cast<void*>(from), end - from, MADV_POPULATE_WRITE);
    }
#endif
    std::free(block);
#else
    (void)entries;
#endif
}

} // namespace

namespace {

// The bytes of a document being parsed: the parser writes into them, and new ones are filled
// from the file at once, so they are not zeroed first.
using DocumentBytes = std::vector<char, DefaultInitAllocator<char>>;

// The calling thread's buffer for the document it reads, kept from file to file: a bulk load
// reads thousands of small files on each worker, and a buffer per file was an allocation and a
// free per file. One document is parsed at a time on a thread (parsing calls nothing that reads
// another), and a buffer grown past a large file's size is given back afterwards rather than
// kept for the life of the thread.
class ScratchBytes {
public:
    ScratchBytes() : bytes(buffer()) { bytes.clear(); }
    ScratchBytes(const ScratchBytes&) = delete;
    ScratchBytes& operator=(const ScratchBytes&) = delete;
    ~ScratchBytes()
    {
        constexpr std::size_t keptCapacity = 256 * 1024;
        if (bytes.capacity() > keptCapacity) {
            DocumentBytes().swap(bytes);
        }
    }

    DocumentBytes& bytes;

private:
    static DocumentBytes& buffer()
    {
        thread_local DocumentBytes kept;
        return kept;
    }
};

// Throws naming the first element, depth first, with more children than maxXMLChildren. The
// nesting is bounded already, so the recursion is too.
void checkChildCounts(const boost::property_tree::detail::rapidxml::xml_node<char>& node)
{
    namespace rapidxml = boost::property_tree::detail::rapidxml;
    std::size_t children = 0;
    for (const rapidxml::xml_attribute<char>* attribute = node.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute()) {
        ++children;
    }
    for (const rapidxml::xml_node<char>* child = node.first_node(); child != nullptr; child = child->next_sibling()) {
        if (++children > maxXMLChildren) {
            throw xml_parser_error("the element \"" + std::string(node.name(), node.name_size()) + "\" has more than " +
                                       std::to_string(maxXMLChildren) + " children",
                                   std::string(), 0);
        }
    }
    for (const rapidxml::xml_node<char>* child = node.first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element) {
            checkChildCounts(*child);
        }
    }
}

// Parses the document's bytes in place with the property tree's own parser, as read_xml does,
// but without a stream: every stream construction locks the process's global locale, which
// serialises the loader threads of a manager. A failure throws the reader's error, with the line.
void parseBytes(DocumentBytes& bytes, boost::property_tree::detail::rapidxml::xml_document<char>& parsed)
{
    namespace rapidxml = boost::property_tree::detail::rapidxml;
    bytes.push_back(0);
    if (measureNesting(bytes.data()) > maxXMLNesting) {
        throw xml_parser_error("elements nested too deeply", std::string(), 0);
    }
    try {
        parsed.parse<0>(bytes.data());
    } catch (const rapidxml::parse_error& error) {
        const long line = static_cast<long>(std::count(bytes.data(), error.where<char>(), '\n') + 1);
        throw xml_parser_error(error.what(), std::string(), line);
    }
    checkChildCounts(parsed);
}

// Parses a document and converts it to a tree.
void parseDocument(DocumentBytes& bytes, boost::property_tree::ptree& tree)
{
    namespace rapidxml = boost::property_tree::detail::rapidxml;
    rapidxml::xml_document<char> parsed;
    parseBytes(bytes, parsed);
    // Only a complete document replaces the caller's tree. An empty tree (a loader's new one)
    // is filled in place and emptied again should the conversion fail, which leaves it as it was
    // without the allocations of a second tree.
    const bool inPlace = tree.empty() && tree.data().empty();
    std::optional<boost::property_tree::ptree> scratch;
    boost::property_tree::ptree& document = inPlace ? tree : scratch.emplace();
    std::size_t entries = 0;
    try {
        for (const rapidxml::xml_node<char>* child = parsed.first_node(); child != nullptr; child = child->next_sibling()) {
            convertNode(child, document, entries);
        }
    } catch (...) {
        if (inPlace) {
            tree.clear();
        }
        throw;
    }
    if (!inPlace) {
        tree.swap(document);
    }
    keepRoomForTrees(entries);
}

// Parses a document and makes the tree hold it, reusing the tree's entries (refillNodes). A
// document that fails to parse leaves the tree as it was; one that fails later leaves it empty.
void refillDocument(DocumentBytes& bytes, boost::property_tree::ptree& tree)
{
    namespace rapidxml = boost::property_tree::detail::rapidxml;
    rapidxml::xml_document<char> parsed;
    parseBytes(bytes, parsed);
    std::size_t made = 0;
    try {
        tree.data().clear();
        refillNodes(parsed.first_node(), tree, tree.begin(), made);
    } catch (...) {
        tree.clear();
        throw;
    }
    keepRoomForTrees(made);
}

} // namespace

void readXMLText(const std::string& text, boost::property_tree::ptree& tree)
{
    ScratchBytes scratch;
    scratch.bytes.assign(text.begin(), text.end());
    parseDocument(scratch.bytes, tree);
}

namespace {

// The bytes of a file, read into the empty buffer given, sized from the open file with room for
// the terminator the parser adds, and the file's write time. A regular file is read in one call
// when its size holds: a read that returns less than it was asked for, after at least the
// size, has met the end. Anything else (a file growing meanwhile, a device, a pseudo file) is
// read until a read returns nothing.
void readXMLBytes(const std::filesystem::path& path, std::int64_t& lastWriteTime, DocumentBytes& bytes)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool failed = file < 0;
    if (!failed) {
        struct stat status {};
        failed = ::fstat(file, &status) != 0;
        // Files of the system's pseudo file systems call themselves regular with a size of 0.
        const bool sized = !failed && S_ISREG(status.st_mode) && status.st_size > 0;
        if (!failed) {
            using namespace std::chrono;
            lastWriteTime = file_clock::from_sys(system_clock::time_point(duration_cast<system_clock::duration>(
                                                     seconds(status.st_mtim.tv_sec) + nanoseconds(status.st_mtim.tv_nsec))))
                                .time_since_epoch()
                                .count();
            bytes.resize(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1);
        }
        std::size_t filled = 0;
        while (!failed) {
            if (filled == bytes.size()) {
                bytes.resize(2 * bytes.size() + 4096);
            }
            const std::size_t wanted = bytes.size() - filled;
            const ssize_t count = ::read(file, bytes.data() + filled, wanted);
            if (count > 0) {
                filled += static_cast<std::size_t>(count);
                if (sized && static_cast<std::size_t>(count) < wanted && filled >= static_cast<std::size_t>(status.st_size)) {
                    break;
                }
            } else if (count == 0) {
                break;
            } else if (errno != EINTR) {
                // A directory opens but cannot be read.
                failed = true;
            }
        }
        bytes.resize(filled);
        ::close(file);
    }
    if (failed) {
        throw xml_parser_error("read error", std::string(), 0);
    }
}

} // namespace

void readXMLFile(const std::filesystem::path& path, boost::property_tree::ptree& tree, std::int64_t& lastWriteTime)
{
    ScratchBytes scratch;
    readXMLBytes(path, lastWriteTime, scratch.bytes);
    parseDocument(scratch.bytes, tree);
}

void readXMLFile(const std::filesystem::path& path, boost::property_tree::ptree& tree)
{
    std::int64_t lastWriteTime = 0;
    readXMLFile(path, tree, lastWriteTime);
}

void refillXMLFile(const std::filesystem::path& path, boost::property_tree::ptree& tree, std::int64_t& lastWriteTime)
{
    ScratchBytes scratch;
    readXMLBytes(path, lastWriteTime, scratch.bytes);
    refillDocument(scratch.bytes, tree);
}

void refillXMLFile(const std::filesystem::path& path, boost::property_tree::ptree& tree, std::int64_t& lastWriteTime,
                   CRC32& checksum)
{
    ScratchBytes scratch;
    readXMLBytes(path, lastWriteTime, scratch.bytes);
    // The parser works in place: the bytes are counted as the file holds them, first.
    checksum.process(scratch.bytes.data(), scratch.bytes.size());
    refillDocument(scratch.bytes, tree);
}

void readNamedValues(const std::filesystem::path& path, const std::string& root, const std::string& element,
                     bool prefix, const std::function<void(const std::string& key, const std::string& value)>& take)
{
    if (!std::filesystem::exists(path)) {
        return;
    }
    boost::property_tree::ptree tree;
    readXMLFile(path, tree);
    const std::string keyPrefix = prefix ? path.stem().string() + "/" : std::string();
    for (const auto& child : tree.get_child(root)) {
        if (child.first != element) {
            continue;
        }
        const std::string name = child.second.get<std::string>("<xmlattr>.name");
        const std::string value = child.second.get<std::string>("<xmlattr>.value");
        if (!name.empty()) {
            take(keyPrefix + name, value);
        }
    }
}

void writeXMLFile(const std::filesystem::path& path, const boost::property_tree::ptree& tree)
{
    std::ostringstream text;
    boost::property_tree::write_xml(text, tree,
                                    boost::property_tree::xml_writer_make_settings<std::string>('\t', 1, "utf-8"));
    const std::string bytes = text.str();

    // A crash or a second program saving the same file (the game and the crash reporter share
    // the configuration) never leaves a half-written or mixed file behind.
    if (!AtomicFileWriter::write(path, bytes)) {
        throw xml_parser_error("write error", std::string(), 0);
    }
}

} // namespace ferun::core
