#include "Ferun/Core/XMLLoader.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LoadedWriteTime.h"
#include "Ferun/Core/Logger.h"

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <vector>

namespace ferun::core {

namespace {

struct Document {
    std::filesystem::path path;
    boost::property_tree::ptree tree;
};

std::string makeFailureText(const Resource& resource, const std::filesystem::path& path)
{
    return "Failed to load resource \"" + resource.getName() + "\" from file \"" + path.string() + "\".";
}

} // namespace

XMLLoader::XMLLoader(const std::string& rootName) : rootName(rootName) {}

namespace {

// Reads the file into the given document, in place: the tree has no move constructor, so a
// document read elsewhere and then put in the list would be copied node by node, every node
// allocated twice and the first copy freed again.
void readDocument(const std::string& rootName, const Resource& resource, const std::filesystem::path& path,
                  Document& document, std::int64_t& lastWriteTime)
{
    document.path = path;
    try {
        readXMLFile(path, document.tree, lastWriteTime);
        for (const auto& element : document.tree) {
            if (!rootName.empty() && element.first != rootName) {
                FERUN_THROW("Expected \"" + rootName + "\" instead of \"" + element.first + "\".");
            }
        }
    } catch (const std::exception&) {
        FERUN_THROW(makeFailureText(resource, path));
    }
}

void deliver(Resource& resource, const std::vector<Document>& documents)
{
    for (const Document& document : documents) {
        try {
            for (const auto& element : document.tree) {
                resource.deserialize(element);
            }
        } catch (const std::exception&) {
            FERUN_THROW(makeFailureText(resource, document.path));
        }
    }
}

} // namespace

void XMLLoader::load(XMLResource& resource) const
{
    if (!resource.getPath().empty()) {
        // Sized once: a list that grew would copy the trees it moves.
        std::vector<Document> documents(1 + resource.getExtensions().size());
        std::int64_t lastWriteTime = 0;
        readDocument(rootName, resource, resource.getPath(), documents.front(), lastWriteTime);
        LoadedWriteTime::keep(resource, resource.getPath(), lastWriteTime);
        std::size_t index = 1;
        std::int64_t extensionWriteTime = 0;
        for (const std::filesystem::path& extension : resource.getExtensions()) {
            readDocument(rootName, resource, extension, documents[index++], extensionWriteTime);
        }
        deliver(resource, documents);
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
    std::vector<Document> documents(1);
    std::int64_t lastWriteTime = 0;
    readDocument(rootName, resource, path, documents.front(), lastWriteTime);
    LoadedWriteTime::keep(resource, path, lastWriteTime);
    deliver(resource, documents);
}

} // namespace ferun::core
