#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/XMLLoader.h"
#include "Ferun/Core/XMLResource.h"

#include "Support/ExceptionChain.h"
#include "Support/LogWarnings.h"
#include "Support/TempDirectory.h"

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <functional>

using ferun::core::CRC32;
using ferun::core::Resource;
using ferun::core::XMLLoader;
using ferun::core::XMLResource;
using ferun::test::endsWith;
using ferun::test::getMessageChain;
using ferun::test::TempDirectory;
using ferun::test::writeFile;

namespace {

// An XML type of the usual pattern: root element "item", values in "v" entries.
class ResourceItem : public XMLResource {
public:
    using XMLResource::XMLResource;

    void load() override
    {
        XMLLoader("item").load(*this);
        updateLastWriteTime();
        loaded = true;
    }

    void deserializeNode(const Node& node) override
    {
        if (getNodeName(node) == "v") {
            values.push_back(getNodeText(node));
        } else {
            XMLResource::deserializeNode(node);
        }
    }

    std::vector<std::string> values;
};

// An XML type that ends its load as the game's types do, through Resource::load, with a hook
// run between the loader's read and that end.
class WriteTimeItem : public XMLResource {
public:
    using XMLResource::XMLResource;

    void load() override
    {
        XMLLoader("item").load(*this);
        if (afterRead) {
            afterRead();
        }
        Resource::load();
    }

    std::function<void()> afterRead;
};

// An item that, when it meets its first value, runs a hook: a load made while its own elements
// are still being handed over.
class NestingItem : public ResourceItem {
public:
    using ResourceItem::ResourceItem;

    void deserializeNode(const Node& node) override
    {
        ResourceItem::deserializeNode(node);
        if (values.size() == 1 && onFirstValue) {
            onFirstValue();
        }
    }

    std::function<void()> onFirstValue;
};

class ResourceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ferun::core::Core::setUTF8Locale(); }

    void setTime(const std::string& file, int secondsAgo)
    {
        std::filesystem::last_write_time(directory / file, std::filesystem::file_time_type::clock::now() -
                                                               std::chrono::seconds(secondsAgo));
    }

    // The messages of the exception a call throws, outermost first.
    template<class Call>
    std::vector<std::string> failure(Call call)
    {
        testing::internal::CaptureStderr();
        std::vector<std::string> chain;
        try {
            call();
        } catch (const std::exception& exception) {
            chain = getMessageChain(exception);
        }
        testing::internal::GetCapturedStderr();
        return chain;
    }

    TempDirectory directory;
};

} // namespace

TEST_F(ResourceTest, ExtensionIsTheLastOneLowerCased)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Walk.XML", ".xml"}, {"a.b.xml", ".xml"}, {"noext", ""}, {".hidden", ""}, {"Ünï.DDS", ".dds"}, {"x.ÄNM", ".änm"},
    };
    for (const auto& [file, extension] : cases) {
        writeFile(directory / file, "x");
        Resource resource("r", directory / file);
        EXPECT_EQ(resource.getExtension(), extension) << file;
    }
}

TEST_F(ResourceTest, ChangedFilesAreNoticedUntilLoaded)
{
    writeFile(directory / "Walk.xml", "<item/>");
    setTime("Walk.xml", 100);
    Resource resource("Walk", directory / "Walk.xml");
    EXPECT_FALSE(resource.isModified());
    setTime("Walk.xml", 50);
    EXPECT_TRUE(resource.isModified());
    resource.load();
    EXPECT_FALSE(resource.isModified());
    // An older copy put in place counts too.
    setTime("Walk.xml", 500);
    EXPECT_TRUE(resource.isModified());
    resource.updateLastWriteTime();
    EXPECT_FALSE(resource.isModified());

    resource.setExtension(".anm");
    EXPECT_EQ(resource.getPath(), directory / "Walk.anm");
    resource.setExtension(".anm");
    EXPECT_EQ(resource.getPath(), directory / "Walk.anm");
    EXPECT_EQ(resource.getExtension(), ".anm");
}

TEST_F(ResourceTest, LifeOfAResource)
{
    Resource inCode("made", {});
    EXPECT_FALSE(inCode.isModified());
    inCode.build();
    EXPECT_TRUE(inCode.isBuilt());
    inCode.load();
    EXPECT_TRUE(inCode.isLoaded());

    writeFile(directory / "file.xml", "<item/>");
    Resource onDisk("file", directory / "file.xml");
    const auto chain = failure([&] { onDisk.build(); });
    ASSERT_FALSE(chain.empty());
    EXPECT_TRUE(endsWith(chain[0], "Assertion \"getPath().empty() || loaded\" failed.")) << chain[0];
    EXPECT_FALSE(onDisk.isBuilt());
    onDisk.load();
    onDisk.build();
    onDisk.release();
    EXPECT_FALSE(onDisk.isBuilt());
    EXPECT_TRUE(onDisk.isLoaded());
    onDisk.unload();
    EXPECT_FALSE(onDisk.isLoaded());

    try {
        Resource missing("missing", directory / "missing.xml");
        FAIL();
    } catch (const std::filesystem::filesystem_error& error) {
        EXPECT_EQ(error.path1(), directory / "missing.xml");
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

TEST_F(ResourceTest, BaseThenExtensionsInOrderAndTheirChecksum)
{
    writeFile(directory / "Foo.xml", "<item><v>1</v></item><item v=\"2\"/>");
    writeFile(directory / "Foo.xml.ext", "<item><v>3</v></item>");
    writeFile(directory / "Mod.xml.ext", "<item v=\"4\" buildManually=\"true\"/>");
    ResourceItem item("Units/Foo", directory / "Foo.xml");
    item.addExtension(directory / "Foo.xml.ext");
    item.addExtension(directory / "Mod.xml.ext");
    item.load();
    EXPECT_EQ(item.values, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(item.isLoaded());
    EXPECT_TRUE(item.isBuildManually());

    CRC32 expected;
    expected.process(std::string("<item><v>1</v></item><item v=\"2\"/>"));
    for (const std::string text : {"<item><v>3</v></item>", "<item v=\"4\" buildManually=\"true\"/>"}) {
        CRC32 part;
        part.process(text);
        expected.combine(part);
    }
    EXPECT_EQ(item.getChecksum().value(), expected.value());
    EXPECT_EQ(item.getChecksum().getCount(), expected.getCount());
}

TEST_F(ResourceTest, TheChecksumAfterALoadIsThatOfTheBytesTheLoadRead)
{
    const auto checksumOf = [](const std::vector<std::string>& texts) {
        CRC32 checksum;
        checksum.process(texts.front());
        for (std::size_t index = 1; index < texts.size(); ++index) {
            CRC32 part;
            part.process(texts[index]);
            checksum.combine(part);
        }
        return checksum;
    };
    writeFile(directory / "Foo.xml", "<item><v>1</v></item>");
    writeFile(directory / "Foo.xml.ext", "<item><v>2</v></item>");
    ResourceItem item("Units/Foo", directory / "Foo.xml");
    item.addExtension(directory / "Foo.xml.ext");
    item.load();

    // Edited after the load: the checksum stays that of what was loaded until the next load.
    writeFile(directory / "Foo.xml", "<item><v>3</v></item>");
    const CRC32 loaded = checksumOf({"<item><v>1</v></item>", "<item><v>2</v></item>"});
    EXPECT_EQ(item.getChecksum().value(), loaded.value());
    EXPECT_EQ(item.getChecksum().getCount(), loaded.getCount());
    item.load();
    EXPECT_EQ(item.getChecksum().value(), checksumOf({"<item><v>3</v></item>", "<item><v>2</v></item>"}).value());

    // A load that fails leaves the checksum of the data the resource still holds.
    writeFile(directory / "Foo.xml", "<item><v>4</v>");
    EXPECT_THROW(item.load(), ferun::core::Exception);
    EXPECT_EQ(item.values, (std::vector<std::string>{"1", "2", "3", "2"}));
    EXPECT_EQ(item.getChecksum().value(), checksumOf({"<item><v>3</v></item>", "<item><v>2</v></item>"}).value());

    // An extension added after the load is no part of what was read: the files are read again.
    writeFile(directory / "Mod.xml.ext", "<item><v>5</v></item>");
    item.addExtension(directory / "Mod.xml.ext");
    EXPECT_EQ(item.getChecksum().value(),
              checksumOf({"<item><v>4</v>", "<item><v>2</v></item>", "<item><v>5</v></item>"}).value());
}

TEST_F(ResourceTest, ExtensionsWithoutBaseAreOnlyWarnedAbout)
{
    ferun::test::LogCapture capture;
    writeFile(directory / "Foo.xml.ext", "<item v=\"1\"/>");
    ResourceItem item("Units/Foo", {});
    item.addExtension(directory / "Foo.xml.ext");
    item.load();
    item.load();
    EXPECT_TRUE(item.values.empty());
    EXPECT_TRUE(item.isLoaded());
    EXPECT_EQ(ferun::test::getWarnings(capture),
              (std::vector<std::string>(2, "Extension is without base file \"Units/Foo\".")));
}

TEST_F(ResourceTest, BadFilesFailTheWholeLoadNamingTheResource)
{
    writeFile(directory / "Good.xml", "<item v=\"1\"/>");
    writeFile(directory / "Effect.xml", "<item v=\"2\"/><effect/>");
    writeFile(directory / "Broken.xml", "<item v=\"3\">");
    writeFile(directory / "Yes.xml", "<item buildManually=\"yes\"/>");
    struct Case {
        std::string extension;
        std::vector<std::string> inner; // texts the nested messages end with
    };
    const std::vector<Case> cases = {
        {"Effect.xml", {"Expected \"item\" instead of \"effect\"."}},
        {"Broken.xml", {"<unspecified file>(1): unexpected end of data"}},
        {"Missing.xml", {"<unspecified file>: read error"}},
        {"Yes.xml", {"conversion of data to type \"b\" failed"}},
    };
    for (const Case& c : cases) {
        ResourceItem item("Units/Good", directory / "Good.xml");
        item.addExtension(directory / c.extension);
        const auto chain = failure([&] { item.load(); });
        ASSERT_EQ(chain.size(), 2u) << c.extension;
        EXPECT_TRUE(endsWith(chain[0], "Failed to load resource \"Units/Good\" from file \"" +
                                           (directory / c.extension).string() + "\"."))
            << chain[0];
        EXPECT_NE(chain[1].find(c.inner[0]), std::string::npos) << chain[1];
        EXPECT_FALSE(item.isLoaded());
        // A bad file is found before anything is handed over; only a value the type itself
        // rejects can leave earlier files applied.
        if (c.extension != "Yes.xml") {
            EXPECT_TRUE(item.values.empty()) << c.extension;
        }
    }

    // Any root name is accepted by an empty root name.
    ResourceItem any("any", directory / "Effect.xml");
    XMLLoader("").load(any, any.getPath());
    EXPECT_EQ(any.values, (std::vector<std::string>{"2"}));
}

TEST_F(ResourceTest, ALoadKeepsTheWriteTimeOfTheBytesItRead)
{
    const auto timeOf = [this](const std::string& file) {
        return std::filesystem::last_write_time(directory / file).time_since_epoch().count();
    };
    writeFile(directory / "Base.xml", "<item/>");
    writeFile(directory / "Base.xml.ext", "<item/>");
    struct Case {
        std::string name;
        bool extension;
        // Seconds ago the base file is saved again after the loader read it; 0 leaves it.
        int savedDuringLoad;
        bool modifiedAfterLoad;
    };
    const std::vector<Case> cases = {
        {"the base file alone", false, 0, false},
        {"the base file's time, not its extension's", true, 0, false},
        {"an edit saved while the load ran is still a change", false, 5, true},
    };
    for (const Case& c : cases) {
        setTime("Base.xml", 100);
        setTime("Base.xml.ext", 200);
        const std::int64_t read = timeOf("Base.xml");
        WriteTimeItem item("Base", directory / "Base.xml");
        if (c.extension) {
            item.addExtension(directory / "Base.xml.ext");
        }
        if (c.savedDuringLoad != 0) {
            item.afterRead = [&] { setTime("Base.xml", c.savedDuringLoad); };
        }
        item.load();
        EXPECT_TRUE(item.isLoaded()) << c.name;
        EXPECT_EQ(item.getLastWriteTime(), read) << c.name;
        EXPECT_EQ(item.isModified(), c.modifiedAfterLoad) << c.name;
    }

    // The time read is the reading resource's alone, and only for the load that read it: a
    // resource of the same file loaded later on this thread, or the reader looking its file up
    // itself, sees the file as it is then.
    setTime("Base.xml", 100);
    ResourceItem reader("Base", directory / "Base.xml");
    XMLLoader("item").load(reader);
    setTime("Base.xml", 50);
    Resource other("Base", directory / "Base.xml");
    setTime("Base.xml", 20);
    other.load();
    EXPECT_EQ(other.getLastWriteTime(), timeOf("Base.xml"));
    EXPECT_FALSE(other.isModified());

    WriteTimeItem keeper("Base", directory / "Base.xml");
    keeper.afterRead = [&] {
        setTime("Base.xml", 10);
        keeper.updateLastWriteTime();
        setTime("Base.xml", 5);
    };
    keeper.load();
    EXPECT_EQ(keeper.getLastWriteTime(), timeOf("Base.xml"));
    EXPECT_FALSE(keeper.isModified());
}

// The loader reads a thread's files one after another into one tree: each load must still see
// exactly its own file, whether the file before was longer, shorter or shaped otherwise, and a
// load made while another hands over its elements must disturb neither.
TEST_F(ResourceTest, LoadsOnOneThreadSeeOnlyTheirOwnFiles)
{
    writeFile(directory / "Long.xml", "<item v=\"1\"><v>2</v><v>3</v><other/></item><item><v>4</v></item>");
    writeFile(directory / "Short.xml", "<item><v>5</v></item>");
    writeFile(directory / "Inner.xml", "<item v=\"6\"><v>7</v><v>8</v><v>9</v></item>");
    writeFile(directory / "Outer.xml", "<item><v>10</v><v>11</v></item><item v=\"12\"/>");
    ferun::test::LogCapture capture;

    ResourceItem first("Long", directory / "Long.xml");
    first.load();
    EXPECT_EQ(first.values, (std::vector<std::string>{"1", "2", "3", "4"}));
    ResourceItem second("Short", directory / "Short.xml");
    second.load();
    EXPECT_EQ(second.values, (std::vector<std::string>{"5"}));

    NestingItem outer("Outer", directory / "Outer.xml");
    ResourceItem inner("Inner", directory / "Inner.xml");
    outer.onFirstValue = [&] { inner.load(); };
    outer.load();
    EXPECT_EQ(outer.values, (std::vector<std::string>{"10", "11", "12"}));
    EXPECT_EQ(inner.values, (std::vector<std::string>{"6", "7", "8", "9"}));

    // The tree the outer load used is the thread's again: the next load still sees only its file.
    first.values.clear();
    first.load();
    EXPECT_EQ(first.values, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(ferun::test::getWarnings(capture), (std::vector<std::string>(2, "Invalid node \"other\".")));
}
