#include "Ferun/Core/XMLLoader.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"

#include <boost/property_tree/ptree.hpp>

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

Document readDocument(const std::string& rootName, const Resource& resource, const std::filesystem::path& path)
{
    Document document{path, {}};
    try {
        readXMLFile(path, document.tree);
        for (const auto& element : document.tree) {
            if (!rootName.empty() && element.first != rootName) {
                FERUN_THROW("Expected \"" + rootName + "\" instead of \"" + element.first + "\".");
            }
        }
    } catch (const std::exception&) {
        FERUN_THROW(makeFailureText(resource, path));
    }
    return document;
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
        std::vector<Document> documents;
        documents.push_back(readDocument(rootName, resource, resource.getPath()));
        for (const std::filesystem::path& extension : resource.getExtensions()) {
            documents.push_back(readDocument(rootName, resource, extension));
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
    std::vector<Document> documents;
    documents.push_back(readDocument(rootName, resource, path));
    deliver(resource, documents);
}

} // namespace ferun::core
