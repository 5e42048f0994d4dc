#include "Ferun/Core/XMLFile.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace ferun::core {

namespace {

using boost::property_tree::xml_parser::xml_parser_error;

// Skips to just past the next occurrence of `end`, or to the end of the text.
std::size_t skipPast(const std::string& text, std::size_t position, const char* end)
{
    const std::size_t found = text.find(end, position);
    return found == std::string::npos ? text.size() : found + std::char_traits<char>::length(end);
}

// The deepest element nesting of a document, counted with the parser's own lexical rules:
// comments, CDATA, processing instructions and declarations open nothing, quoted attribute
// values may hold '>' and "/>" closes an element at once. For malformed input the count may
// be off, but never below the depth the parser reaches before it gives up.
unsigned measureNesting(const std::string& text)
{
    unsigned depth = 0;
    unsigned deepest = 0;
    std::size_t position = 0;
    while ((position = text.find('<', position)) != std::string::npos) {
        if (text.compare(position, 4, "<!--") == 0) {
            position = skipPast(text, position + 4, "-->");
        } else if (text.compare(position, 9, "<![CDATA[") == 0) {
            position = skipPast(text, position + 9, "]]>");
        } else if (text.compare(position, 2, "<?") == 0) {
            position = skipPast(text, position + 2, "?>");
        } else if (text.compare(position, 2, "<!") == 0) {
            position = skipPast(text, position + 2, ">");
        } else if (text.compare(position, 2, "</") == 0) {
            if (depth > 0) {
                --depth;
            }
            position = skipPast(text, position + 2, ">");
        } else {
            // A start tag: find its '>' outside quoted attribute values.
            char quote = 0;
            std::size_t end = position + 1;
            for (; end < text.size(); ++end) {
                const char c = text[end];
                if (quote != 0) {
                    if (c == quote) {
                        quote = 0;
                    }
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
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

bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Joins the text pieces of every element into its data, leaving out the pieces made only of
// blanks and line breaks: those sit between tags (indentation) and are not text.
void joinText(boost::property_tree::ptree& element)
{
    for (auto child = element.begin(); child != element.end();) {
        if (child->first == "<xmltext>") {
            if (!isBlank(child->second.data())) {
                element.data() += child->second.data();
            }
            child = element.erase(child);
        } else {
            if (child->first != "<xmlattr>") {
                joinText(child->second);
            }
            ++child;
        }
    }
}

} // namespace

void readXMLText(const std::string& text, boost::property_tree::ptree& tree)
{
    if (measureNesting(text) > maxXMLNesting) {
        throw xml_parser_error("elements nested too deeply", std::string(), 0);
    }
    std::istringstream stream(text);
    boost::property_tree::ptree document;
    // The pieces are read apart so that indentation can be told from text.
    boost::property_tree::read_xml(stream, document,
                                   boost::property_tree::xml_parser::no_comments |
                                       boost::property_tree::xml_parser::no_concat_text);
    joinText(document);
    // Only a complete document replaces the caller's tree.
    tree.swap(document);
}

void readXMLFile(const std::filesystem::path& path, boost::property_tree::ptree& tree)
{
    std::string text;
    bool failed = false;
    try {
        std::ifstream stream(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        failed = !stream.is_open() || stream.bad();
    } catch (const std::exception&) {
        // A directory opens but cannot be read; the stream reports that by throwing.
        failed = true;
    }
    if (failed) {
        throw xml_parser_error("read error", std::string(), 0);
    }
    readXMLText(text, tree);
}

void writeXMLFile(const std::filesystem::path& path, const boost::property_tree::ptree& tree)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    try {
        {
            std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
            boost::property_tree::write_xml(
                stream, tree, boost::property_tree::xml_writer_make_settings<std::string>('\t', 1, "utf-8"));
            stream.close();
            if (!stream) {
                throw xml_parser_error("write error", std::string(), 0);
            }
        }
        std::error_code error;
        std::filesystem::rename(temporary, path, error);
        if (error) {
            throw xml_parser_error("write error", std::string(), 0);
        }
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

} // namespace ferun::core
