#pragma once

#include "Ferun/Core/ResourceManager.h"

namespace ferun::core {

// The resource manager of XML resources. Besides the base files (".xml") it gathers every
// resource's extension files (".ext", named like the base file with ".ext" appended) from
// all its directories, mods first, so that mods can add to a definition instead of
// replacing it.
template<class T>
class XMLResourceManager : public ResourceManager<T> {
public:
    explicit XMLResourceManager(std::unique_ptr<ResourceFactory<T>> factory)
        : ResourceManager<T>(std::move(factory))
    {
        this->fileExtensions.insert(".ext");
        this->fileExtensions.insert(".xml");
    }

    void addFile(const std::string& name, const std::filesystem::path& file) override
    {
        const bool isExtension = file.extension() == ".ext";
        if (T* existing = this->find(name)) {
            if (isExtension) {
                existing->addExtension(file);
            } else if (existing->getPath().empty()) {
                // So far only extension files were found for the name.
                existing->setPath(file);
            }
            // Otherwise the first base file found keeps the name.
        } else {
            std::unique_ptr<T> resource = this->getFactory().create(name, isExtension ? std::filesystem::path() : file);
            if (resource == nullptr) {
                this->advance();
                return;
            }
            if (isExtension) {
                resource->addExtension(file);
            }
            this->add(std::move(resource));
        }
        this->advance();
    }

protected:
    // As the base's, and an extension file loses its ".ext" as well: Units/Foo.xml.ext
    // extends Units/Foo.xml, and both are named "Units/Foo".
    std::string getNameOf(std::filesystem::path relative, const std::filesystem::path& file) const override
    {
        std::string name = ResourceManager<T>::getNameOf(std::move(relative), file);
        if (file.extension() == ".ext" && name.size() >= 4) {
            name.resize(name.size() - 4);
        }
        return name;
    }
};

} // namespace ferun::core
