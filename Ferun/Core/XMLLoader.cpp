#include "Ferun/Core/XMLLoader.h"

#include "Ferun/Core/CRC32.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LoadedWriteTime.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/XMLFileRefill.h"

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ferun::core {

namespace {

// A file's tree beside the path it was read from, which names the file should delivering its
// elements fail. The path is the resource's own (its base or an extension file), which outlives
// the load: a copy would cost a path's string and its list of elements for every file.
struct Document {
    const std::filesystem::path* path = nullptr;
    boost::property_tree::ptree tree;
};

std::string makeFailureText(const Resource& resource, const std::filesystem::path& path)
{
    return "Failed to load resource \"" + resource.getName() + "\" from file \"" + path.string() + "\".";
}

} // namespace

XMLLoader::XMLLoader(const std::string& rootName, std::uint32_t maxChildren)
    : rootName(rootName), maxChildren(maxChildren)
{
}

namespace {

// Throws naming the first element, depth first, with more children than the limit.
void checkChildren(const boost::property_tree::ptree& tree, const std::string& key, std::uint32_t maxChildren)
{
    if (tree.size() > maxChildren) {
        FERUN_THROW("The element \"" + key + "\" has " + std::to_string(tree.size()) + " children, more than the " +
                    std::to_string(maxChildren) + " allowed.");
    }
    for (const auto& child : tree) {
        checkChildren(child.second, child.first, maxChildren);
    }
}

// Reads the file into the given document, in place: the tree has no move constructor, so a
// document read elsewhere and then put in the list would be copied node by node, every node
// allocated twice and the first copy freed again.
void readDocument(const std::string& rootName, std::uint32_t maxChildren, const Resource& resource,
                  const std::filesystem::path& path, Document& document, std::int64_t& lastWriteTime,
                  CRC32* checksum = nullptr)
{
    document.path = &path;
    try {
        if (checksum != nullptr) {
            refillXMLFile(path, document.tree, lastWriteTime, *checksum);
        } else {
            refillXMLFile(path, document.tree, lastWriteTime);
        }
        for (const auto& element : document.tree) {
            if (!rootName.empty() && element.first != rootName) {
                FERUN_THROW("Expected \"" + rootName + "\" instead of \"" + element.first + "\".");
            }
            if (maxChildren > 0) {
                checkChildren(element.second, element.first, maxChildren);
            }
        }
    } catch (const std::exception&) {
        FERUN_THROW(makeFailureText(resource, path));
    }
}

// The calling thread's document for the base files it loads, kept from file to file: the files
// of one type are shaped alike, so reading the next into the last one's tree reuses nearly all of
// its entries instead of allocating and freeing each. A load made while the thread delivers a
// document (a resource that loads another as it reads its elements) gets a document of its own.
// A tree grown large by an unusual file is emptied afterwards rather than kept.
class BaseDocument {
public:
    BaseDocument() : shared(!kept().busy), document(shared ? kept().document : own)
    {
        if (shared) {
            kept().busy = true;
        }
    }
    BaseDocument(const BaseDocument&) = delete;
    BaseDocument& operator=(const BaseDocument&) = delete;
    ~BaseDocument()
    {
        if (shared) {
            constexpr std::size_t keptEntries = 4096;
            if (countEntries(document.tree, keptEntries) > keptEntries) {
                document.tree.clear();
            }
            kept().busy = false;
        }
    }

    Document& get() { return document; }

private:
    // The entries of the tree, counted up to just past the limit.
    static std::size_t countEntries(const boost::property_tree::ptree& tree, std::size_t limit)
    {
        std::size_t count = 0;
        for (const auto& child : tree) {
            count += 1 + countEntries(child.second, limit);
            if (count > limit) {
                break;
            }
        }
        return count;
    }

    struct Kept {
        Document document;
        bool busy = false;
    };
    static Kept& kept()
    {
        thread_local Kept state;
        return state;
    }

    bool shared;
    Document own;
    Document& document;
};

void deliver(Resource& resource, const Document* documents, std::size_t count)
{
    for (const Document* document = documents; document != documents + count; ++document) {
        try {
            for (const auto& element : document->tree) {
                resource.deserialize(element);
            }
        } catch (const std::exception&) {
            FERUN_THROW(makeFailureText(resource, *document->path));
        }
    }
}

} // namespace

void XMLLoader::load(XMLResource& resource) const
{
    if (!resource.getPath().empty()) {
        // Most resources have no extension file: their one document needs no list. A list is
        // sized once: one that grew would copy the trees it moves.
        BaseDocument scratch;
        Document& base = scratch.get();
        std::vector<Document> extensions(resource.getExtensions().size());
        std::int64_t lastWriteTime = 0;
        // The checksum of the bytes read, combined as the resource's getChecksum combines them.
        CRC32 checksum;
        readDocument(rootName, maxChildren, resource, resource.getPath(), base, lastWriteTime, &checksum);
        LoadedWriteTime::keep(resource, resource.getPath(), lastWriteTime);
        std::size_t index = 0;
        std::int64_t extensionWriteTime = 0;
        for (const std::filesystem::path& extension : resource.getExtensions()) {
            CRC32 part;
            readDocument(rootName, maxChildren, resource, extension, extensions[index++], extensionWriteTime, &part);
            checksum.combine(part);
        }
        deliver(resource, &base, 1);
        deliver(resource, extensions.data(), extensions.size());
        resource.keepLoadedChecksum(checksum);
    } else if (!resource.getExtensions().empty()) {
        FERUN_LOG_WARNING("Extension is without base file \"" + resource.getName() + "\".");
    }
}

void XMLLoader::load(Resource& resource) const
{
    if (!resource.getPath().empty()) {
        load(resource, resource.getPath());
    }
}

void XMLLoader::load(Resource& resource, const std::filesystem::path& path) const
{
    BaseDocument scratch;
    Document& document = scratch.get();
    std::int64_t lastWriteTime = 0;
    readDocument(rootName, maxChildren, resource, path, document, lastWriteTime);
    LoadedWriteTime::keep(resource, path, lastWriteTime);
    deliver(resource, &document, 1);
}

} // namespace ferun::core
