#pragma once

#include "Ferun/Core/XMLResource.h"

#include <memory>
#include <mutex>
#include <vector>

namespace ferun::core {

class Blueprintable;

// An XML resource that configures live objects. Its elements are fed to an object's
// deserializeNode as if the object were read from the blueprint's files, and attached
// objects are reset and configured anew each time the blueprint is built, so a blueprint
// edited while the game runs takes effect after its manager reloads and builds it.
class Blueprint : public XMLResource {
public:
    Blueprint(const std::string& name, const std::filesystem::path& path);
    // Leaves every attached object without a blueprint.
    ~Blueprint() override;

    // Reads the base file and each extension file into documents of their own. All files
    // are read before any replaces the previous documents' place, so a failed load keeps
    // no half of the blueprint.
    void load() override;
    void unload() override;
    // Builds every attached object again. The blueprint itself never counts as built, so
    // each build of its manager reaches the objects.
    void build() override;

    void attach(Blueprintable* object);
    void detach(Blueprintable* object);

    // Resets the object, feeds it the elements and tells it the build is done.
    void build(Blueprintable& object);
    // Feeds the elements to the object without the two callbacks.
    void applyTo(Blueprintable& object) const;

    std::vector<Blueprintable*> getBlueprintables() const;
    std::size_t getDocumentCount() const { return documents.size(); }

private:
    std::vector<Blueprintable*> blueprintables;
    mutable std::mutex mutex;
    std::vector<std::unique_ptr<boost::property_tree::ptree>> documents;
};

} // namespace ferun::core
