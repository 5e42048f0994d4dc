#include "Ferun/GUI/Container.h"

#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/GUI/FlowLayout.h"
#include "Ferun/GUI/Effect/EffectModel.h"
#include "Ferun/GUI/Factory.h"
#include "Ferun/GUI/GUI.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <typeinfo>

namespace ferun::gui {

Container::Container(GUI& gui) : Component(gui) { setLayout(std::make_unique<FlowLayout>()); }

Container::~Container()
{
    for (Component* child : children) {
        detach(*child);
    }
    layout->clearChildren();
    children.clear();
    registeredComponents.clear();
    layout.reset();
    // Children made from the blueprint remove themselves from nothing now: the list is empty.
    ownedChildren.clear();
}

void Container::detach(Component& child)
{
    child.setParent(nullptr);
    child.updatePosition();
    child.setHighlighted(false);
}

void Container::deserialize(const Node& node)
{
    // Popped on every way out: a container deleted after a failed read must not stay on the
    // stack for the next blueprint's children.
    struct BuildScope {
        Factory& factory;
        bool& addToContent;
        ~BuildScope()
        {
            factory.popBuildContainer();
            addToContent = true;
        }
    };
    Factory& factory = gui.getFactory();
    factory.pushBuildContainer(*this);
    const BuildScope scope{factory, addToContent};
    Component::deserialize(node);
}

void Container::deserializeNode(const Node& node)
{
    static constexpr std::string_view layoutPrefix = "layout.";
    // A view, so keys are compared without a call each (see Component::deserializeNode).
    const std::string_view key = getNodeName(node);
    const std::string& value = getNodeText(node);
    if (key == "addToContent") {
        addToContent = node.second.get_value<bool>();
    } else if (key == "clipMode") {
        clipMode = getClipModeFromName(value);
    } else if (key == "forwardBringToFront") {
        forwardBringToFront = ferun::core::toBool(value);
    } else if (key == "handleSelf") {
        handleSelf = ferun::core::toBool(value);
    } else if (key.starts_with(layoutPrefix)) {
        const Node forwarded(std::string(key.substr(layoutPrefix.size())), node.second);
        layout->deserializeNode(forwarded);
    } else if (key == "layout") {
        setLayout(gui.getFactory().createLayout(value));
    } else if (!deserializeChild(node)) {
        Component::deserializeNode(node);
    }
}

bool Container::deserializeChild(const Node& node)
{
    Factory& factory = gui.getFactory();
    std::unique_ptr<Component> child = factory.createComponent(node);
    if (child == nullptr) {
        return false;
    }
    factory.bindToBuildContainers(*child);
    addOwnedChild(std::move(child));
    return true;
}

void Container::addOwnedChild(std::unique_ptr<Component> child)
{
    FERUN_ASSERT(child);
    addChild(*child);
    ownedChildren.push_back(std::move(child));
}

void Container::onBlueprintBuilt()
{
    // Sorted so the first missing member named is the same on every run.
    std::vector<std::string> names;
    for (const auto& [componentName, member] : registeredComponents) {
        if (!member.isAssigned()) {
            names.push_back(componentName);
        }
    }
    if (names.empty()) {
        return;
    }
    std::sort(names.begin(), names.end());
    const std::string blueprintName = getBlueprint() != nullptr ? getBlueprint()->getName() : std::string();
    FERUN_THROW("Registered component \"" + names.front() + "\" has not been assigned in blueprint \"" +
                blueprintName + "\".");
}

void Container::onBlueprintBuild()
{
    // The members point into the children about to be deleted.
    for (auto& [componentName, member] : registeredComponents) {
        member.assign(nullptr);
    }
    std::vector<std::unique_ptr<Component>> old = std::move(ownedChildren);
    ownedChildren.clear();
    old.clear();
    setRearrangeRequired(true);
}

void Container::addChild(Component& child)
{
    // A container inside itself would send every walk of the tree round in circles.
    for (const Component* level = this; level != nullptr; level = level->getParent()) {
        FERUN_ASSERT_MSG(level != &child, "\"" + child.getName() + "\" cannot be added inside itself");
    }
    child.removeFromParent();
    FERUN_ASSERT(!child.getParent());
    if (child.isStayOnTop()) {
        children.push_back(&child);
    } else {
        const auto firstOnTop =
            std::find_if(children.begin(), children.end(), [](const Component* c) { return c->isStayOnTop(); });
        children.insert(firstOnTop, &child);
    }
    child.setParent(this);
    child.updatePosition();
    layout->addChild(child);
    setRearrangeRequired(true);
}

void Container::removeChild(Component& child)
{
    const auto entry = std::find(children.begin(), children.end(), &child);
    if (entry == children.end()) {
        FERUN_LOG_WARNING(child.getName() + " is not in " + getName() + ".");
        return;
    }
    detach(child);
    layout->removeChild(child);
    children.erase(std::find(children.begin(), children.end(), &child));
    setRearrangeRequired(true);
}

void Container::removeAllChildren()
{
    for (Component* child : children) {
        detach(*child);
        layout->removeChild(*child);
    }
    children.clear();
}

void Container::bringChildToFront(Component& child)
{
    const auto entry = std::find(children.begin(), children.end(), &child);
    if (entry == children.end()) {
        return;
    }
    children.erase(entry);
    if (child.isStayOnTop()) {
        children.push_back(&child);
    } else {
        const auto firstOnTop =
            std::find_if(children.begin(), children.end(), [](const Component* c) { return c->isStayOnTop(); });
        children.insert(firstOnTop, &child);
    }
}

void Container::sendChildToBack(Component& child)
{
    const auto entry = std::find(children.begin(), children.end(), &child);
    if (entry == children.end()) {
        return;
    }
    children.erase(entry);
    children.insert(children.begin(), &child);
}

void Container::setLayout(std::unique_ptr<Layout> next)
{
    FERUN_ASSERT(next);
    const Layout::Children* kept = layout != nullptr ? layout->getChildren() : nullptr;
    if (kept != nullptr) {
        next->setChildren(*kept);
    } else {
        next->clearChildren();
    }
    layout = std::move(next);
    layout->setContainer(*this);
    setRearrangeRequired(true);
}

void Container::assignRegisteredComponent(Component& component, const std::string& componentName)
{
    const std::string& key = componentName.empty() ? component.getName() : componentName;
    const auto entry = registeredComponents.find(key);
    if (entry != registeredComponents.end() && !entry->second.assign(&component)) {
        const std::string blueprintName = getBlueprint() != nullptr ? getBlueprint()->getName() : getName();
        FERUN_THROW("Registered component \"" + key + "\" of \"" + blueprintName +
                    "\" cannot be filled by a component of another class.");
    }
}

bool Container::deserializeMemberNode(const Node& node, Component* member)
{
    if (member == nullptr) {
        return false;
    }
    const std::string& key = getNodeName(node);
    const std::string prefix = member->getName() + ".";
    if (key.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    const Node forwarded(key.substr(prefix.size()), node.second);
    member->deserializeNode(forwarded);
    return true;
}

ClipMode Container::getClipModeFromName(const std::string& modeName)
{
    if (modeName == "Default") {
        return ClipMode::Default;
    }
    if (modeName == "Clipped") {
        return ClipMode::Clipped;
    }
    if (modeName == "Unclipped") {
        return ClipMode::Unclipped;
    }
    FERUN_THROW("Unknown clip mode \"" + modeName + "\".");
}

ferun::core::Box Container::getClipBox() const
{
    const ferun::core::Box& current = gui.getClipBox();
    switch (clipMode) {
    case ClipMode::Clipped:
        return current.getIntersection(getBox());
    case ClipMode::Unclipped:
        return {ferun::core::Vector(0, 0, 0, 1), gui.getSize()};
    case ClipMode::Default:
        break;
    }
    return current;
}

bool Container::processChildrenInput()
{
    // The children may change while one of them handles the event (a button that closes its
    // screen): walk a copy, and skip the ones that have left in the meantime.
    const std::vector<Component*> snapshot = children;
    for (auto child = snapshot.rbegin(); child != snapshot.rend(); ++child) {
        Component& candidate = **child;
        if (candidate.getParent() != this) {
            continue;
        }
        if (!candidate.isForceHandle() && !(candidate.isInteractive() && candidate.isShown())) {
            continue;
        }
        if (candidate.processInput()) {
            return true;
        }
    }
    return false;
}

bool Container::processInput()
{
    bool consumed = false;
    if (clipMode != ClipMode::Default) {
        const ferun::core::Box box = getClipBox();
        if (box.getWidth() > 0 && box.getHeight() > 0) {
            const ferun::core::Box saved = gui.getClipBox();
            gui.setClipBox(box);
            try {
                consumed = processChildrenInput();
            } catch (...) {
                gui.setClipBox(saved);
                throw;
            }
            gui.setClipBox(saved);
        }
    } else {
        consumed = processChildrenInput();
    }
    if (consumed) {
        return true;
    }
    if (handleSelf) {
        return Component::processInput();
    }
    return isModal();
}

void Container::renderChildren(ferun::video::CommandBuffer& commandBuffer)
{
    const ferun::core::Box& clip = gui.getClipBox();
    for (Component* child : children) {
        if (effect::EffectModel* model = child->getEffectModel()) {
            model->render(commandBuffer);
        } else if (child->isVisible() && child->getBox().intersects(clip)) {
            child->render(commandBuffer);
        }
    }
}

void Container::render(ferun::video::CommandBuffer& commandBuffer)
{
    if (clipMode != ClipMode::Default) {
        const ferun::core::Box box = getClipBox();
        if (box.getWidth() > 0 && box.getHeight() > 0) {
            const ferun::core::Box saved = gui.getClipBox();
            gui.setClipBox(box, &commandBuffer);
            renderChildren(commandBuffer);
            gui.setClipBox(saved, &commandBuffer);
        }
    } else {
        renderChildren(commandBuffer);
    }
    Component::render(commandBuffer);
}

bool Container::describeDrawing(DrawingSurvey& survey) const
{
    return typeid(*this) == typeid(Container) && describeContainerDrawing(survey);
}

bool Container::describeChildren(DrawingSurvey& survey) const
{
    const ferun::core::Box clip = gui.getClipBox();
    for (const Component* child : children) {
        // An effect draws the child its own way.
        if (child->getEffectModel() != nullptr) {
            return false;
        }
        if (child->isVisible() && child->getBox().intersects(clip) && !child->describeDrawing(survey)) {
            return false;
        }
    }
    return true;
}

bool Container::describeContainerDrawing(DrawingSurvey& survey) const
{
    if (clipMode != ClipMode::Default) {
        const ferun::core::Box box = getClipBox();
        if (box.getWidth() > 0 && box.getHeight() > 0) {
            const ferun::core::Box saved = gui.getClipBox();
            gui.setClipBox(box);
            const bool described = describeChildren(survey);
            gui.setClipBox(saved);
            if (!described) {
                return false;
            }
        }
    } else if (!describeChildren(survey)) {
        return false;
    }
    return describeHighlight(survey);
}

void Container::resetSize()
{
    for (Component* child : children) {
        child->resetSize();
    }
    Component::resetSize();
}

void Container::resizeChildrenForFillParent(unsigned pass)
{
    layout->resizeChildrenForFillParent(pass);
    for (Component* child : children) {
        child->resizeChildrenForFillParent(pass);
    }
}

void Container::resizeForWrapContent()
{
    for (Component* child : children) {
        child->resizeForWrapContent();
    }
    layout->resizeForWrapContent();
}

void Container::resize()
{
    if (getParent() != nullptr && !isRestrictRearrangeToSelf()) {
        getParent()->resizeChildren();
        return;
    }
    resetSize();
    resizeChildrenForFillParent(1);
    resizeForWrapContent();
    resizeChildrenForFillParent(2);
    onResized();
}

void Container::resizeChildren()
{
    for (Component* child : children) {
        child->resetSize();
    }
    layout->resizeChildrenForFillParent(1);
    for (Component* child : children) {
        child->resizeChildrenForFillParent(1);
    }
    for (Component* child : children) {
        child->resizeForWrapContent();
    }
    layout->resizeChildrenForFillParent(2);
    for (Component* child : children) {
        child->resizeChildrenForFillParent(2);
    }
    onResized();
}

void Container::reposition()
{
    if (getParent() != nullptr && !isRestrictRearrangeToSelf()) {
        getParent()->repositionChildren();
    } else {
        repositionChildren();
    }
}

void Container::repositionChildren()
{
    layout->repositionChildren();
    for (Component* child : children) {
        child->repositionChildren();
    }
    onRepositioned();
}

void Container::updatePosition()
{
    Component::updatePosition();
    for (Component* child : children) {
        child->updatePosition();
    }
}

void Container::onRepositioned()
{
    for (Component* child : children) {
        child->onRepositioned();
    }
}

void Container::onResized()
{
    for (Component* child : children) {
        child->onResized();
    }
    Component::onResized();
}

bool Container::checkRearrangeRequired(bool& newlyScheduled)
{
    if (Component::checkRearrangeRequired(newlyScheduled)) {
        return true;
    }
    for (Component* child : children) {
        if (child->checkRearrangeRequired(newlyScheduled)) {
            break;
        }
    }
    return false;
}

bool Container::rearrangeIfRequired()
{
    if (Component::rearrangeIfRequired()) {
        return true;
    }
    for (Component* child : children) {
        if (child->rearrangeIfRequired()) {
            break;
        }
    }
    return false;
}

} // namespace ferun::gui
