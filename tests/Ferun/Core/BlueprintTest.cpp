#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Blueprintable.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/DataManager.h"

#include "Support/ExceptionChain.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

using ferun::core::Blueprint;
using ferun::core::Blueprintable;
using ferun::test::writeFile;

namespace {

// Writes down every callback and entry in the order they arrive.
class BlueprintRecorder : public Blueprintable {
public:
    void onBlueprintBuild() override { events.emplace_back("build"); }
    void onBlueprintBuilt() override { events.emplace_back("built"); }
    void deserializeNode(const Node& node) override { events.push_back(getNodeName(node) + "=" + getNodeText(node)); }
    std::vector<std::string> events;
};

class BlueprintTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ferun::core::Core::setUTF8Locale(); }

    std::unique_ptr<Blueprint> make(const std::string& name, const std::string& xml)
    {
        writeFile(directory / (name + ".xml"), xml);
        auto blueprint = std::make_unique<Blueprint>(name, directory / (name + ".xml"));
        blueprint->load();
        return blueprint;
    }

    ferun::test::TempDirectory directory;
};

} // namespace

TEST_F(BlueprintTest, DocumentsFeedTheObjectInOrderBetweenTheCallbacks)
{
    writeFile(directory / "Panel.xml.ext", "<panel c=\"3\"/>");
    writeFile(directory / "Panel.xml", "<panel a=\"1\"><x>t</x></panel><other b=\"2\"/>");
    Blueprint blueprint("Panel", directory / "Panel.xml");
    blueprint.addExtension(directory / "Panel.xml.ext");
    blueprint.load();
    EXPECT_TRUE(blueprint.isLoaded());
    EXPECT_EQ(blueprint.getDocumentCount(), 2u);

    BlueprintRecorder object;
    object.setBlueprint(&blueprint);
    const std::vector<std::string> once = {"build", "a=1", "x=t", "b=2", "c=3", "built"};
    EXPECT_EQ(object.events, once);

    // Every build of the blueprint configures the object anew; it never counts as built.
    object.events.clear();
    blueprint.build();
    blueprint.build();
    EXPECT_FALSE(blueprint.isBuilt());
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(object.events, twice);

    BlueprintRecorder fed;
    blueprint.applyTo(fed);
    EXPECT_EQ(fed.events, (std::vector<std::string>{"a=1", "x=t", "b=2", "c=3"}));
}

TEST_F(BlueprintTest, AttachmentFollowsSetBlueprint)
{
    auto first = make("A", "<a v=\"a\"/>");
    auto second = make("B", "<b v=\"b\"/>");
    BlueprintRecorder object;
    object.setBlueprint(first.get());
    object.setBlueprint(first.get());
    EXPECT_EQ(object.events.size(), 3u);
    EXPECT_EQ(first->getBlueprintables(), (std::vector<Blueprintable*>{&object}));

    object.setBlueprint(second.get());
    EXPECT_EQ(object.getBlueprint(), second.get());
    EXPECT_TRUE(first->getBlueprintables().empty());
    object.events.clear();
    first->build();
    EXPECT_TRUE(object.events.empty());

    object.setBlueprint(nullptr);
    EXPECT_TRUE(object.events.empty());
    EXPECT_TRUE(second->getBlueprintables().empty());

    BlueprintRecorder oneOff;
    oneOff.applyBlueprint(*first);
    EXPECT_EQ(oneOff.events, (std::vector<std::string>{"build", "v=a", "built"}));
    EXPECT_EQ(oneOff.getBlueprint(), nullptr);
    EXPECT_TRUE(first->getBlueprintables().empty());
}

TEST_F(BlueprintTest, EitherSideMayBeDestroyedFirst)
{
    auto blueprint = make("A", "<a/>");
    BlueprintRecorder one, two, three;
    for (BlueprintRecorder* object : {&one, &two, &three}) {
        object->setBlueprint(blueprint.get());
    }
    {
        BlueprintRecorder shortLived;
        shortLived.setBlueprint(blueprint.get());
        EXPECT_EQ(blueprint->getBlueprintables().size(), 4u);
    }
    EXPECT_EQ(blueprint->getBlueprintables(), (std::vector<Blueprintable*>{&one, &two, &three}));
    blueprint.reset();
    for (BlueprintRecorder* object : {&one, &two, &three}) {
        EXPECT_EQ(object->getBlueprint(), nullptr);
    }
}

TEST_F(BlueprintTest, AnObjectMayDestroyOthersWhileItIsBuilt)
{
    auto blueprint = make("A", "<a/>");
    auto victim = std::make_unique<BlueprintRecorder>();
    struct Owner : BlueprintRecorder {
        std::unique_ptr<BlueprintRecorder>* child = nullptr;
        void onBlueprintBuild() override
        {
            if (child != nullptr) {
                child->reset();
            }
        }
    } owner;
    owner.setBlueprint(blueprint.get());
    victim->setBlueprint(blueprint.get());
    owner.child = &victim;
    BlueprintRecorder last;
    last.setBlueprint(blueprint.get());
    last.events.clear();
    blueprint->build();
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(blueprint->getBlueprintables(), (std::vector<Blueprintable*>{&owner, &last}));
}

TEST_F(BlueprintTest, AFailedLoadKeepsNothing)
{
    writeFile(directory / "A.xml", "<a v=\"1\"/>");
    writeFile(directory / "A.xml.ext", "<a");
    Blueprint blueprint("A", directory / "A.xml");
    blueprint.addExtension(directory / "A.xml.ext");
    testing::internal::CaptureStderr();
    try {
        blueprint.load();
        ADD_FAILURE();
    } catch (const ferun::core::Exception& exception) {
        const auto chain = ferun::test::getMessageChain(exception);
        EXPECT_TRUE(ferun::test::endsWith(chain[0], (directory / "A.xml").string() + ": <unspecified file>(1): expected >"))
            << chain[0];
    }
    Blueprint onlyExtension("B", {});
    onlyExtension.addExtension(directory / "A.xml");
    EXPECT_THROW(onlyExtension.load(), ferun::core::Exception);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(blueprint.isLoaded());
    EXPECT_EQ(blueprint.getDocumentCount(), 0u);
    EXPECT_FALSE(onlyExtension.isLoaded());

    BlueprintRecorder object;
    object.setBlueprint(&blueprint);
    EXPECT_EQ(object.events, (std::vector<std::string>{"build", "built"}));
}

TEST_F(BlueprintTest, ADataManagerTakesItsFallbackFromItsBlueprint)
{
    auto blueprint = make("ColorManager", "<manager fallback=\"White\"/>");
    ferun::core::DataManager<int> manager;
    manager.setBlueprint(blueprint.get());
    EXPECT_EQ(manager.getFallbackName(), "White");
    writeFile(directory / "ColorManager.xml", "<manager><fallback>Black</fallback></manager>");
    blueprint->load();
    blueprint->build();
    EXPECT_EQ(manager.getFallbackName(), "Black");
}
