#include "Ferun/Scene/Component.h"

#include "Ferun/Core/UpdateQueue.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Container.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Video/RenderQueueManager.h"

#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"
#include "Support/VideoHarness.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include <sstream>

using ferun::core::Matrix;
using ferun::core::Vector;
using ferun::scene::Component;
using ferun::scene::Container;
using ferun::scene::Scene;
using ferun::test::VideoHarness;

namespace {

void expectComponentPoint(const Vector& actual, const Vector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Where a point of the component's own space lands in the world.
Vector toWorld(const Component& component, const Vector& point) { return component.getWorldTransformation() * point; }

void readXML(Component& component, const std::string& xml)
{
    std::istringstream stream(xml);
    boost::property_tree::ptree tree;
    boost::property_tree::read_xml(stream, tree);
    component.deserialize(*tree.begin());
}

// Counts its updates and the frame times it was given.
class Counter : public Component {
public:
    using Component::Component;
    void update(double frameTime) override
    {
        ++updates;
        lastFrameTime = frameTime;
    }
    int updates = 0;
    double lastFrameTime = 0;
};

// Says it may go only once allowed; records when it was asked and deleted.
class Lingering : public Component {
public:
    Lingering(Scene* scene, std::vector<std::string>& journal, std::string name)
        : Component(scene), journal(journal), name(std::move(name))
    {
    }
    ~Lingering() override { journal.push_back("deleted " + name); }
    bool isDeletable() const override
    {
        journal.push_back("asked " + name);
        return allowed;
    }
    std::vector<std::string>& journal;
    std::string name;
    bool allowed = false;
};

// The scene graph needs a video system but no window.
class SceneGraph : public testing::Test {
protected:
    VideoHarness harness{VideoHarness::withoutWindow()};
    Scene scene{harness.getVideo(), nullptr};
};

} // namespace

TEST_F(SceneGraph, WorldTransformationsFollowTheParentUnlessAbsolute)
{
    Container parent(&scene);
    Component child(&scene);
    Component fixed(&scene);
    // A quarter turn about z takes the local x axis onto the parent's y axis.
    readXML(parent, "<node position=\"0 0 5\" rotation=\"0 0 1 90\"/>");
    expectComponentPoint(toWorld(parent, Vector(1, 0, 0, 0)), Vector(0, 1, 0));
    child.setPosition(Vector(1, 0, 0));
    child.setScale(Vector(2, 2, 2));
    fixed.setAbsoluteCoordinates(true);
    fixed.setPosition(Vector(3, 0, 0));
    parent.add(child);
    parent.add(fixed);
    parent.add(child);
    EXPECT_EQ(parent.getChildren(), (std::vector<Component*>{&child, &fixed}));
    // Local first, then the parent's: (1, 0, 0) turned onto y and lifted by 5.
    expectComponentPoint(toWorld(child, Vector(0, 0, 0)), Vector(0, 1, 5));
    expectComponentPoint(toWorld(child, Vector(1, 0, 0)), Vector(0, 3, 5));
    expectComponentPoint(toWorld(fixed, Vector(0, 0, 0)), Vector(3, 0, 0));
    parent.setPosition(Vector(10, 0, 0));
    expectComponentPoint(toWorld(child, Vector(0, 0, 0)), Vector(10, 1, 0));
    expectComponentPoint(toWorld(fixed, Vector(0, 0, 0)), Vector(3, 0, 0));

    // Moving to another container recomputes against it.
    Container other(&scene);
    other.setPosition(Vector(0, 0, -1));
    other.add(child);
    EXPECT_EQ(parent.getChildren(), (std::vector<Component*>{&fixed}));
    EXPECT_EQ(child.getParent(), &other);
    expectComponentPoint(toWorld(child, Vector(0, 0, 0)), Vector(1, 0, -1));
    parent.remove(child);
    EXPECT_EQ(child.getParent(), &other);

    // lookAt turns the local x axis to the target, z as close to up as it goes.
    Component viewer(&scene);
    viewer.setPosition(Vector(1, 1, 0));
    viewer.lookAt(Vector(1, 5, 0), Vector(0, 0, 1));
    expectComponentPoint(toWorld(viewer, Vector(1, 0, 0, 0)), Vector(0, 1, 0));
    expectComponentPoint(toWorld(viewer, Vector(0, 0, 1, 0)), Vector(0, 0, 1));

    // A destroyed container leaves its children alive, parentless, at their local place.
    {
        Container temporary(&scene);
        temporary.setPosition(Vector(0, 7, 0));
        temporary.add(viewer);
        expectComponentPoint(toWorld(viewer, Vector(0, 0, 0)), Vector(1, 8, 0));
    }
    EXPECT_EQ(viewer.getParent(), nullptr);
    expectComponentPoint(toWorld(viewer, Vector(0, 0, 0)), Vector(1, 1, 0));
    // A destroyed child leaves its parent's list.
    {
        Component passing(&scene);
        other.add(passing);
        EXPECT_EQ(other.getChildren().size(), 2u);
    }
    EXPECT_EQ(other.getChildren(), (std::vector<Component*>{&child}));
}

TEST_F(SceneGraph, UpdatesReachActiveSubtreesWithScaledFrameTimes)
{
    Container group(&scene);
    Counter inGroup(&scene);
    Counter direct(&scene);
    Counter serial(&scene);
    scene.add(group);
    group.add(inGroup);
    scene.add(direct);
    scene.add(serial);
    readXML(inGroup, "<node><updateQueues><updateQueue>Parallel0</updateQueue></updateQueues></node>");
    readXML(direct, "<node><updateQueues><updateQueue>Parallel4</updateQueue><note/></updateQueues></node>");
    readXML(serial, "<node><updateQueues><updateQueue>Serial</updateQueue></updateQueues></node>");
    // 0.5 below 2 gives the frame time unscaled; 3 alone triples it.
    group.setTimeScale(2);
    inGroup.setTimeScale(0.5);
    direct.setTimeScale(3);
    scene.update(0.25);
    EXPECT_EQ(inGroup.updates, 1);
    EXPECT_DOUBLE_EQ(inGroup.lastFrameTime, 0.25);
    EXPECT_DOUBLE_EQ(direct.lastFrameTime, 0.75);
    EXPECT_EQ(serial.updates, 1);
    // An inactive container stops its whole subtree; the queues are empty after each run.
    group.setActive(false);
    scene.update(0.25);
    EXPECT_EQ(inGroup.updates, 1);
    EXPECT_EQ(direct.updates, 2);
    EXPECT_EQ(scene.getUpdateQueueManager().get("Parallel0").getItemCount(), 0u);

    // A queue the scene does not hold fails the read.
    EXPECT_ANY_THROW(readXML(serial, "<node><updateQueues><updateQueue>Parallel9</updateQueue></updateQueues></node>"));
}

TEST_F(SceneGraph, RenderWalkSkipsHiddenSubtreesAndQueuesReplaceTheirList)
{
    Container group(&scene);
    Component shown(&scene);
    Component hidden(&scene);
    scene.add(group);
    group.add(hidden);
    scene.add(shown);
    for (const char* name : {"Models", "Shadows", "Overlay"}) {
        scene.getRenderQueueManager().add(std::make_unique<ferun::video::RenderQueue>(harness.getVideo(), name));
    }
    ferun::test::LogCapture log;
    readXML(shown, "<node><renderQueues><renderQueue>Models</renderQueue>"
                   "<renderQueue proxy=\"Nothing\">Shadows</renderQueue></renderQueues>"
                   "<colour>red</colour></node>");
    // Without a known proxy the component itself is drawn there.
    EXPECT_TRUE(log.contains("Invalid renderable proxy \"Nothing\" for component.")) << log.getText();
    EXPECT_TRUE(log.contains("Invalid node \"colour\".")) << log.getText();
    readXML(hidden, "<node><renderQueues><renderQueue>Models</renderQueue></renderQueues></node>");
    group.setVisible(false);
    scene.render();
    using Draw = std::pair<std::string, ferun::video::Renderable*>;
    EXPECT_EQ(scene.getDrawList(), (std::vector<Draw>{{"Models", &shown}, {"Shadows", &shown}}));
    // A second list replaces the first.
    readXML(shown, "<node><renderQueues><renderQueue>Overlay</renderQueue></renderQueues></node>");
    EXPECT_EQ(shown.getRenderQueues().size(), 1u);
    EXPECT_EQ(shown.getRenderQueues()[0].queue, "Overlay");
    // A queue the scene does not hold fails the read, naming the queue.
    const std::string refusal = ferun::test::messageOf([&] {
        readXML(shown, "<node><renderQueues><renderQueue>Overlay</renderQueue>"
                       "<renderQueue>Shadow</renderQueue></renderQueues></node>");
    });
    EXPECT_NE(refusal.find("Render queue \"Shadow\" not found."), std::string::npos) << refusal;
    // Malformed values throw.
    EXPECT_ANY_THROW(readXML(shown, "<node absoluteCoordinates=\"maybe\"/>"));
    EXPECT_ANY_THROW(readXML(shown, "<node position=\"1 two 3\"/>"));
}

TEST(SceneRoot, DeletionListDeletesInOrderOnceNodesMayGo)
{
    VideoHarness harness{VideoHarness::withoutWindow()};
    std::vector<std::string> journal;
    Scene scene(harness.getVideo(), nullptr);
    auto first = std::make_unique<Lingering>(&scene, journal, "first");
    auto second = std::make_unique<Lingering>(&scene, journal, "second");
    auto never = std::make_unique<Lingering>(&scene, journal, "never");
    Lingering* firstPointer = first.get();
    scene.add(*first);
    scene.addToDeletionQueue(std::move(first));
    scene.addToDeletionQueue(std::move(second));
    scene.addToDeletionQueue(std::move(never));
    scene.update(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"asked first", "asked second", "asked never"}));
    // Deleted nodes leave the tree; the others keep their order.
    firstPointer->allowed = true;
    journal.clear();
    scene.update(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"asked first", "deleted first", "asked second", "asked never"}));
    EXPECT_TRUE(scene.getChildren().empty());
    EXPECT_EQ(scene.getDeletionQueueSize(), 2u);
    EXPECT_EQ(scene.getCamera(), nullptr);
    EXPECT_EQ(scene.getLight(), nullptr);
    EXPECT_EQ(scene.getShadowMap(), nullptr);
}

TEST(SceneRoot, DestructorDeletesWhatNeverSaidItMayGo)
{
    VideoHarness harness{VideoHarness::withoutWindow()};
    std::vector<std::string> journal;
    {
        Scene scene(harness.getVideo(), nullptr);
        scene.addToDeletionQueue(std::make_unique<Lingering>(&scene, journal, "never"));
        scene.update(0.1);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"asked never", "deleted never"}));
}
