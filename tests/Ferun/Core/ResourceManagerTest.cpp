#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/GenericResourceFactory.h"
#include "Ferun/Core/XMLLoader.h"
#include "Ferun/Core/XMLResourceManager.h"

#include "Support/ExceptionChain.h"
#include "Support/LogWarnings.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

using ferun::core::GenericResourceFactory;
using ferun::test::writeFile;

namespace {

// An XML type that notes which thread loaded it; a "fail" element makes its load throw.
class ManagedItem : public ferun::core::XMLResource {
public:
    using XMLResource::XMLResource;

    void load() override
    {
        loadThread = std::this_thread::get_id();
        ++loads;
        ferun::core::XMLLoader("item").load(*this);
        updateLastWriteTime();
        loaded = true;
    }

    void deserializeNode(const Node& node) override
    {
        if (getNodeName(node) == "fail") {
            throw std::runtime_error("refused");
        }
        XMLResource::deserializeNode(node);
    }

    std::thread::id loadThread;
    int loads = 0;
};

class ItemManager : public ferun::core::XMLResourceManager<ManagedItem> {
public:
    ItemManager() : XMLResourceManager<ManagedItem>(std::make_unique<GenericResourceFactory<ManagedItem>>()) {}
};

// A manager of plain resources, as animations are kept.
class AnimationManager : public ferun::core::ResourceManager<ferun::core::Resource> {
public:
    AnimationManager() : ResourceManager(std::make_unique<GenericResourceFactory<ferun::core::Resource>>())
    {
        fileExtensions = {".anm", ".xml"};
    }
};

class ResourceManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ferun::core::Core::setUTF8Locale(); }

    void items(const std::string& folder, const std::vector<std::string>& names, const std::string& xml = "<item/>")
    {
        for (const std::string& name : names) {
            std::filesystem::create_directories((directory / folder / name).parent_path());
            writeFile(directory / folder / name, xml);
        }
    }

    void setTime(const std::filesystem::path& file, int secondsAgo)
    {
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::seconds(secondsAgo));
    }

    std::vector<std::string> names(const ItemManager& manager) const
    {
        std::vector<std::string> result;
        for (const ManagedItem* item : manager.getAll()) {
            result.push_back(item->getName());
        }
        return result;
    }

    ferun::test::TempDirectory directory;
};

} // namespace

TEST_F(ResourceManagerTest, NamesAreRelativePathsWithoutTheLastExtension)
{
    items("Data", {"Factions/Spectator.xml", "Units/Foo.xml.ext", "Units/Foobar.ext", "Units/Foo.XML", "a.ext",
                   "Skip.txt", "Walk.anm", "Deep/er/Walk.xml"});
    std::filesystem::create_directories(directory / "Data" / "Folder.xml");
    ItemManager manager;
    manager.addDirectory(directory / "Data" / "." / "Units" / "..");
    EXPECT_EQ(names(manager),
              (std::vector<std::string>{"Deep/er/Walk", "Factions/Spectator", "Folder", "Units/Foo", "Units/Fo", "a"}));
    EXPECT_EQ(manager.getCount(), 6u);
    EXPECT_EQ(manager.getTotal(), 6u);
    EXPECT_TRUE(manager.find("Units/Foo")->getPath().empty());

    AnimationManager animations;
    animations.addDirectory(directory / "Data");
    std::set<std::string> found;
    for (const auto* resource : animations.getAll()) {
        found.insert(resource->getName());
    }
    EXPECT_EQ(found, (std::set<std::string>{"Deep/er/Walk", "Factions/Spectator", "Folder", "Walk"}));

    animations.addDirectory(directory / "Missing");
    EXPECT_EQ(animations.getTotal(), 0u);
    EXPECT_EQ(animations.getAll().size(), 4u);
}

// Files are taken in path order, element by element, whatever the spelling of the directory: a
// folder comes before the files whose names it begins ("a/..." before "a-b.xml" and "a.xml"),
// which an order of whole path texts would turn round, since '-' and '.' sort below '/'.
TEST_F(ResourceManagerTest, FilesComeInPathOrderElementByElement)
{
    items("Data", {"a0.xml", "a.xml", "a-b.xml", "a/z.xml", "a/b.xml", "a/b/c.xml"});
    const std::vector<std::string> expected = {"a/b/c", "a/b", "a/z", "a-b", "a", "a0"};
    for (const std::filesystem::path& spelling : {directory / "Data", directory / "Data/", directory / "Data/a/.."}) {
        ItemManager manager;
        manager.addDirectory(spelling);
        EXPECT_EQ(names(manager), expected) << spelling;
    }
}

TEST_F(ResourceManagerTest, ModsComeFirstAndExtensionsGatherFromEveryDirectory)
{
    items("Mod", {"Units/Foo.xml.ext", "Units/Bar.xml"});
    items("Base", {"Units/Foo.xml", "Units/Foo.xml.ext", "Units/Bar.xml"});
    ItemManager manager;
    manager.addDirectory(directory / "Mod");
    manager.addDirectory(directory / "Base");
    const ManagedItem& foo = manager.get("Units/Foo");
    EXPECT_EQ(foo.getPath(), directory / "Base/Units/Foo.xml");
    EXPECT_EQ(foo.getExtensions(), (std::vector<std::filesystem::path>{directory / "Mod/Units/Foo.xml.ext",
                                                                       directory / "Base/Units/Foo.xml.ext"}));
    EXPECT_EQ(manager.get("Units/Bar").getPath(), directory / "Mod/Units/Bar.xml");

    AnimationManager animations;
    animations.addDirectory(directory / "Mod");
    animations.addDirectory(directory / "Base");
    EXPECT_EQ(animations.get("Units/Bar").getPath(), directory / "Mod/Units/Bar.xml");
}

TEST_F(ResourceManagerTest, BulkLoadsUseAPoolOnlyForSeveralResources)
{
    items("Data", {"a.xml", "b.xml", "c.xml"});
    ItemManager manager;
    manager.addDirectory(directory / "Data");
    EXPECT_EQ(manager.loadUnloaded(8), 3u);
    std::set<std::thread::id> threads;
    for (const ManagedItem* item : manager.getAll()) {
        threads.insert(item->loadThread);
    }
    EXPECT_LE(threads.size(), 3u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    EXPECT_EQ(manager.getCount(), 3u);

    EXPECT_EQ(manager.loadUnloaded(8), 0u);
    EXPECT_EQ(manager.getTotal(), 0u);
    EXPECT_EQ(manager.get("a").loads, 1);

    items("Data", {"d.xml"});
    manager.addDirectory(directory / "Data");
    EXPECT_EQ(manager.loadUnloaded(8), 1u);
    EXPECT_EQ(manager.get("d").loadThread, std::this_thread::get_id());
    EXPECT_EQ(manager.loadAll(1), 4u);
    EXPECT_EQ(manager.get("a").loads, 2);
    EXPECT_EQ(manager.get("a").loadThread, std::this_thread::get_id());

    EXPECT_EQ(manager.unloadAll(3), 4u);
    EXPECT_FALSE(manager.get("c").isLoaded());
}

TEST_F(ResourceManagerTest, BuildsSkipManualResources)
{
    items("Data", {"a.xml", "b.xml", "c.xml"});
    items("Data", {"m.xml", "n.xml"}, "<item buildManually=\"1\"/>");
    ItemManager manager;
    manager.addDirectory(directory / "Data");
    manager.loadAll(4);
    EXPECT_EQ(manager.buildAll(4), 5u);
    EXPECT_EQ(manager.getCount(), 5u);
    int built = 0;
    for (const ManagedItem* item : manager.getAll()) {
        built += item->isBuilt() ? 1 : 0;
    }
    EXPECT_EQ(built, 3);
    EXPECT_FALSE(manager.get("m").isBuilt());

    // Built ones are not built again; the released one is.
    manager.get("a").release();
    EXPECT_EQ(manager.buildLoaded(1), 3u);
    EXPECT_TRUE(manager.get("a").isBuilt());

    manager.setTotal(7);
    manager.releaseAll();
    EXPECT_FALSE(manager.get("b").isBuilt());
    EXPECT_EQ(manager.getTotal(), 7u);
    ItemManager empty;
    empty.releaseAll();
    EXPECT_EQ(empty.getTotal(), 0u);
}

TEST_F(ResourceManagerTest, ReloadTouchesOnlyChangedLoadedFiles)
{
    items("Data", {"a.xml", "b.xml", "c.xml"});
    for (const char* name : {"a.xml", "b.xml", "c.xml"}) {
        setTime(directory / "Data" / name, 100);
    }
    ItemManager manager;
    manager.addDirectory(directory / "Data");
    manager.loadAll(2);
    manager.get("c").unload();
    setTime(directory / "Data/b.xml", 10);
    setTime(directory / "Data/c.xml", 10);
    EXPECT_EQ(manager.reloadModified(4), 1u);
    EXPECT_EQ(manager.get("a").loads, 1);
    EXPECT_EQ(manager.get("b").loads, 2);
    EXPECT_EQ(manager.get("c").loads, 1);
    EXPECT_FALSE(manager.get("c").isLoaded());
    EXPECT_EQ(manager.reloadModified(4), 0u);
}

TEST_F(ResourceManagerTest, FailuresReachTheCallerFromEveryThread)
{
    items("Data", {"a.xml", "c.xml", "d.xml"});
    items("Data", {"b.xml"}, "<item><fail/></item>");
    for (unsigned threads : {1u, 4u}) {
        ItemManager manager;
        manager.addDirectory(directory / "Data");
        testing::internal::CaptureStderr();
        try {
            manager.loadAll(threads);
            ADD_FAILURE();
        } catch (const ferun::core::Exception& exception) {
            const auto chain = ferun::test::getMessageChain(exception);
            EXPECT_TRUE(ferun::test::endsWith(
                chain[0], "Failed to load resource \"b\" from file \"" + (directory / "Data/b.xml").string() + "\"."))
                << chain[0];
            EXPECT_EQ(chain.back(), "refused");
        }
        testing::internal::GetCapturedStderr();
        // The names are published only by a load that succeeds.
        EXPECT_FALSE(manager.isPublished()) << threads;
        EXPECT_TRUE(manager.get("a").isLoaded());
        EXPECT_FALSE(manager.get("b").isLoaded());
        if (threads == 1) {
            EXPECT_FALSE(manager.get("c").isLoaded());
            EXPECT_EQ(manager.getCount(), 1u);
        }
    }
}

TEST_F(ResourceManagerTest, ExtensionsWithoutBaseFile)
{
    ferun::test::LogCapture capture;
    items("Data", {"Units/Foo.xml.ext"});
    ItemManager manager;
    manager.addDirectory(directory / "Data");
    manager.loadAll(1);
    EXPECT_EQ(ferun::test::getWarnings(capture),
              (std::vector<std::string>{"Extension is without base file \"Units/Foo\"."}));

    ferun::core::BlueprintManager blueprints;
    blueprints.addDirectory(directory / "Data");
    testing::internal::CaptureStderr();
    EXPECT_THROW(blueprints.loadAll(1), ferun::core::Exception);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(blueprints.get("Units/Foo").isLoaded());

    // A base file found later completes the resource.
    items("Base", {"Units/Foo.xml"});
    blueprints.addDirectory(directory / "Base");
    EXPECT_EQ(blueprints.loadUnloaded(1), 1u);
    EXPECT_TRUE(blueprints.get("Units/Foo").isLoaded());
}

TEST_F(ResourceManagerTest, BlueprintsConfigureManagersAndAreRebuiltAfterReload)
{
    items("Blueprints", {"ItemManager.xml"}, "<manager fallback=\"a\"/>");
    items("Blueprints", {"Other.xml", "Third.xml"});
    setTime(directory / "Blueprints/ItemManager.xml", 100);
    ferun::core::BlueprintManager blueprints;
    EXPECT_EQ(blueprints.getFileExtensions(), (std::unordered_set<std::string>{".ext", ".xml"}));
    blueprints.addDirectory(directory / "Blueprints");
    EXPECT_EQ(blueprints.loadUnloaded(4), 3u);

    items("Data", {"a.xml"});
    ItemManager manager;
    manager.addDirectory(directory / "Data");
    manager.setBlueprint(&blueprints.get("ItemManager"));
    EXPECT_EQ(manager.getFallbackName(), "a");

    writeFile(directory / "Blueprints/ItemManager.xml", "<manager fallback=\"b\"/>");
    EXPECT_EQ(blueprints.reloadModified(4), 1u);
    EXPECT_EQ(manager.getFallbackName(), "a");
    // Blueprints never count as built, so each build reaches the attached managers.
    EXPECT_EQ(blueprints.buildLoaded(1), 3u);
    EXPECT_EQ(manager.getFallbackName(), "b");
    EXPECT_EQ(blueprints.buildLoaded(1), 3u);
}

TEST_F(ResourceManagerTest, AManagerWithoutFactoryFailsItsAssertion)
{
    ferun::core::XMLResourceManager<ManagedItem> manager(nullptr);
    testing::internal::CaptureStderr();
    try {
        manager.addFile("x", directory / "x.xml");
        ADD_FAILURE();
    } catch (const ferun::core::Exception& exception) {
        EXPECT_TRUE(ferun::test::endsWith(exception.what(), "Assertion \"factory\" failed.")) << exception.what();
    }
    testing::internal::GetCapturedStderr();
}

TEST_F(ResourceManagerTest, NamesDoNotDependOnHowTheDirectoryIsWritten)
{
    items("Data", {"Units/Foo.xml", "Units/Foo.xml.ext", "Deep/er/Bar.xml", "Top.ext"});
    items("Elsewhere", {"Target.xml"});
    std::filesystem::create_symlink(directory / "Elsewhere/Target.xml", directory / "Data/Units/Link.xml");
    std::filesystem::create_directory_symlink(directory / "Data", directory / "DataLink");
    const std::vector<std::filesystem::path> spellings = {
        directory / "Data",
        directory / "Data/",
        directory / "Data/./Units/..",
        directory / "DataLink",
        directory / "DataLink/Deep/../",
    };
    std::vector<std::string> expected;
    for (const std::filesystem::path& spelling : spellings) {
        ItemManager manager;
        std::vector<std::string> found;
        for (const auto& [name, file] : manager.findFiles(spelling)) {
            // As naming each file on its own, with both paths made canonical.
            EXPECT_EQ(name, manager.getResourceName(file, spelling)) << spelling << " " << file;
            found.push_back(name);
        }
        if (expected.empty()) {
            expected = found;
        }
        EXPECT_EQ(found, expected) << spelling;
    }
    // A link is named after where it leads, as it always was.
    EXPECT_EQ(expected, (std::vector<std::string>{"Deep/er/Bar", "Top", "Units/Foo", "Units/Foo", "../Elsewhere/Target"}));
}

TEST_F(ResourceManagerTest, BulkLoadsPublishTheNames)
{
    std::vector<std::string> files;
    for (int index = 0; index < 300; ++index) {
        files.push_back("Folder" + std::to_string(index % 7) + "/Item" + std::to_string(index) + ".xml");
    }
    items("Data", files);
    ItemManager manager;
    manager.addDirectory(directory / "Data");
    EXPECT_FALSE(manager.isPublished());
    EXPECT_EQ(manager.loadUnloaded(8), 300u);
    EXPECT_TRUE(manager.isPublished());
    EXPECT_EQ(manager.getCount(), 300u);
    for (const ManagedItem* item : manager.getAll()) {
        ASSERT_EQ(item->loads, 1) << item->getName();
        ASSERT_EQ(manager.find(item->getName()), item);
    }

    // A new file withdraws the published names until the next load.
    items("More", {"New.xml"});
    manager.addDirectory(directory / "More");
    EXPECT_FALSE(manager.isPublished());
    EXPECT_NE(manager.find("New"), nullptr);
    EXPECT_EQ(manager.loadUnloaded(8), 1u);
    EXPECT_TRUE(manager.isPublished());
    EXPECT_TRUE(manager.get("New").isLoaded());
}
