#include "Ferun/GUI/ScrollableContainer.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/GUI/AbsoluteLayout.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Factory.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/WholeSize.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

#include <boost/property_tree/ptree.hpp>

namespace ferun::gui {

ScrollableContainer::ScrollableContainer(GUI& gui)
    : ScrollableContainer(gui, gui.getBlueprintManager().find("ScrollableContainer"))
{
}

ScrollableContainer::ScrollableContainer(GUI& gui, ferun::core::Blueprint* blueprint)
    : ScrollableContainer(gui, WithoutBlueprint{})
{
    applyOwnBlueprint(blueprint);
}

ScrollableContainer::ScrollableContainer(GUI& gui, WithoutBlueprint) : ContentContainer(gui, WithoutBlueprint{})
{
    registerComponent("horizontalScrollBar", horizontalScrollBar);
    registerComponent("scrollableContent", scrollableContent);
    registerComponent("verticalScrollBar", verticalScrollBar);
    registerComponent("visibleContentContainer", visibleContentContainer);
    Component::getListeners().add(*this);
}

ScrollableContainer::~ScrollableContainer() = default;

WheelScroll ScrollableContainer::getWheelScrollFromName(const std::string& name)
{
    if (name == "None") {
        return WheelScroll::None;
    }
    if (name == "Horizontal") {
        return WheelScroll::Horizontal;
    }
    if (name == "Vertical") {
        return WheelScroll::Vertical;
    }
    FERUN_THROW("Invalid wheelScroll \"" + name + "\".");
}

void ScrollableContainer::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "hideScrollBars") {
        hideScrollBars = ferun::core::toBool(getNodeText(node));
    } else if (key == "scrollBarMargin") {
        for (ScrollBar* bar : {horizontalScrollBar, verticalScrollBar}) {
            if (bar != nullptr) {
                bar->deserializeNode(Node("margin", node.second));
            }
        }
    } else if (deserializeMemberNode(node, scrollableContent) || deserializeMemberNode(node, visibleContentContainer)) {
    } else if (key == "wheelScroll") {
        wheelScroll = getWheelScrollFromName(getNodeText(node));
    } else {
        ContentContainer::deserializeNode(node);
    }
}

bool ScrollableContainer::deserializeChild(const Node& node)
{
    // Chosen before the child is read: its own children may fill our members. Until the
    // scrolled content exists, the blueprint's parts go where a content container puts its
    // children.
    Container& target = !isAddToContent()              ? static_cast<Container&>(*this)
                        : scrollableContent != nullptr ? *scrollableContent
                        : content != nullptr           ? *content
                                                       : static_cast<Container&>(*this);
    Factory& factory = gui.getFactory();
    std::unique_ptr<Component> child = factory.createComponent(node);
    if (child == nullptr) {
        return false;
    }
    factory.bindToBuildContainers(*child);
    target.addOwnedChild(std::move(child));
    return true;
}

void ScrollableContainer::onBlueprintBuilt()
{
    ContentContainer::onBlueprintBuilt();
    scrollableContent->getListeners().add(*this);
    horizontalScrollBar->getScrollBarListeners().add(*this);
    verticalScrollBar->getScrollBarListeners().add(*this);
    setPreferredSize(getPreferredSize());
}

void ScrollableContainer::setMaxSize(const ferun::core::Vector& value)
{
    ContentContainer::setMaxSize(value);
    if (visibleContentContainer != nullptr) {
        visibleContentContainer->setMaxSize(value);
    }
}

void ScrollableContainer::setPreferredSize(const ferun::core::Vector& value)
{
    ContentContainer::setPreferredSize(value);
    if (visibleContentContainer != nullptr) {
        visibleContentContainer->setPreferredSize(ferun::core::Vector(
            value.x == wrapContent ? wrapContent : fillParent, value.y == wrapContent ? wrapContent : fillParent, 0, 1));
    }
}

ferun::core::Vector ScrollableContainer::getVisibleSize() const
{
    const Container* area = visibleContentContainer->getContent();
    return area != nullptr ? area->getSize() : visibleContentContainer->getSize();
}

void ScrollableContainer::onMessage(const ComponentResizedMessage& message)
{
    if ((&message.component == this || &message.component == scrollableContent) && content != nullptr &&
        scrollableContent != nullptr && horizontalScrollBar != nullptr && verticalScrollBar != nullptr &&
        visibleContentContainer != nullptr) {
        updateScrollBars();
    }
}

void ScrollableContainer::onMessage(const ScrollBarScrolledMessage&) { scrollContent(); }

void ScrollableContainer::updateScrollBars()
{
    ferun::core::Vector visibleNear(0, 0, 0, 1);
    ferun::core::Vector visibleFar(0, 0, 0, 1);
    ferun::core::Vector contentNear(0, 0, 0, 1);
    ferun::core::Vector contentFar(0, 0, 0, 1);
    const ferun::core::Vector visible = getVisibleSize();
    const ferun::core::Vector& scrolled = scrollableContent->getSize();
    const Layout& layout = content->getLayout();
    const auto* spaced = dynamic_cast<const AbsoluteLayout*>(&layout);
    const ferun::core::Vector gap = spaced != nullptr ? spaced->getGap() : ferun::core::Vector(0, 0, 0, 1);
    const auto apply = [this](ScrollBar& bar, bool needed) {
        if (bar.isVisible() != needed) {
            bar.setVisible(needed, true, true);
            content->setRearrangeRequired(true);
        }
    };
    const bool horizontal = !hideScrollBars && scrolled.x > visible.x;
    if (horizontal) {
        if (visibleContentContainer->getPreferredSize().y != wrapContent) {
            visibleFar.y = horizontalScrollBar->getSize().y + gap.y;
        }
        contentFar.y = horizontalScrollBar->getFarMargin().y;
    }
    apply(*horizontalScrollBar, horizontal);
    const bool vertical = !hideScrollBars && scrolled.y > visible.y;
    if (vertical) {
        if (visibleContentContainer->getPreferredSize().x != wrapContent) {
            visibleFar.x = verticalScrollBar->getSize().x + gap.x;
        }
        contentFar.x = verticalScrollBar->getNearMargin().x;
    }
    apply(*verticalScrollBar, vertical);
    visibleContentContainer->setMargin(visibleNear, visibleFar);
    content->setMargin(contentNear, contentFar);
    if (content->isRearrangeRequired()) {
        content->rearrange();
    }
    const auto refresh = [](ScrollBar& bar, float page, float total) {
        bar.setPage(toWholeSize(page));
        bar.updateHandleSize();
        bar.setTotal(toWholeSize(total));
        bar.setPosition(bar.getPosition());
        bar.updateHandleSize();
    };
    // Measured after the bars took their room: a rearrange that resized nothing of ours reports
    // nothing, and the bars kept the page and total of an earlier, smaller content.
    const ferun::core::Vector page = getVisibleSize();
    refresh(*horizontalScrollBar, page.x, scrolled.x);
    refresh(*verticalScrollBar, page.y, scrolled.y);
    // The content's absolute layout leaves the bars to us: along the right and bottom edges.
    const ferun::core::Vector& inner = content->getSize();
    verticalScrollBar->setPreferredPosition(
        ferun::core::Vector(inner.x - verticalScrollBar->getSize().x - verticalScrollBar->getNearMargin().x -
                                verticalScrollBar->getFarMargin().x,
                            0, 0, 1));
    verticalScrollBar->updatePosition();
    horizontalScrollBar->setPreferredPosition(
        ferun::core::Vector(0,
                            inner.y - horizontalScrollBar->getSize().y - horizontalScrollBar->getNearMargin().y -
                                horizontalScrollBar->getFarMargin().y,
                            0, 1));
    horizontalScrollBar->updatePosition();
    scrollContent();
}

void ScrollableContainer::scrollContent()
{
    if (scrollableContent == nullptr || horizontalScrollBar == nullptr || verticalScrollBar == nullptr) {
        return;
    }
    if (horizontalScrollBar->isVisible() || verticalScrollBar->isVisible()) {
        scrollableContent->setPreferredPosition(
            ferun::core::Vector(-static_cast<float>(horizontalScrollBar->getPosition()),
                                -static_cast<float>(verticalScrollBar->getPosition()), 0, 1));
    } else {
        scrollableContent->setPreferredPosition(ferun::core::Aligner::getOffset(
            scrollableContent->getSize(), getVisibleSize(), scrollableContent->getLayout().getAlignment()));
    }
    scrollableContent->updatePosition();
}

bool ScrollableContainer::processInput()
{
    const bool consumed = ContentContainer::processInput();
    ferun::input::Mouse& mouse = getInput().getMouse();
    if (wheelScroll == WheelScroll::None || !mouse.isScrolled() || !isCursorOver()) {
        return consumed;
    }
    // A wheel that no part took lands on the container itself: over a caption that takes no
    // input, or between the rows. One that a part took for itself (an inner scrolled container)
    // is not pending any more.
    if (consumed && !gui.isScrollPending()) {
        return consumed;
    }
    ScrollBar* bar = wheelScroll == WheelScroll::Horizontal ? horizontalScrollBar : verticalScrollBar;
    if (bar != nullptr && bar->isVisible()) {
        bar->scrollBy(-mouse.getScroll().y);
    }
    gui.setScrollPending(false);
    return true;
}

} // namespace ferun::gui
