#include "Ferun/GUI/List.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Factory.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/WholeSize.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

#include <algorithm>
#include <cmath>

namespace ferun::gui {

namespace {

std::uint32_t readCount(const std::string& text) { return ferun::core::toUnsignedInt(text); }

} // namespace

List::List(GUI& gui) : List(gui, gui.getBlueprintManager().find("List")) {}

List::List(GUI& gui, ferun::core::Blueprint* blueprint) : ScrollableContainer(gui, WithoutBlueprint{})
{
    applyOwnBlueprint(blueprint);
}

List::~List()
{
    // The items go before the containers they sit in.
    for (const std::unique_ptr<ListItem>& item : items) {
        item->removeFromParent();
    }
    items.clear();
}

void List::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    const std::string& value = getNodeText(node);
    if (key == "highlightOnHover") {
        highlightOnHover = ferun::core::toBool(value);
    } else if (key == "highlightOnSelect") {
        highlightOnSelect = ferun::core::toBool(value);
    } else if (key == "itemSpacing") {
        itemSpacing = readCount(value);
        for (const std::unique_ptr<ListItem>& item : items) {
            applyItemLayout(*item);
        }
        setRearrangeRequired(true);
    } else if (key == "minItemHeight") {
        minItemHeight = readCount(value);
    } else {
        ScrollableContainer::deserializeNode(node);
    }
}

bool List::deserializeChild(const Node& node)
{
    // The list's own parts come first; once the scrolled content exists, children are items.
    if (!isAddToContent() || scrollableContent == nullptr) {
        return ScrollableContainer::deserializeChild(node);
    }
    Factory& factory = gui.getFactory();
    std::unique_ptr<Component> child = factory.createComponent(node);
    if (child == nullptr) {
        return false;
    }
    factory.bindToBuildContainers(*child);
    if (dynamic_cast<ListItem*>(child.get()) == nullptr) {
        FERUN_THROW("Child \"" + getNodeName(node) + "\" of list \"" + getName() + "\" is not a list item.");
    }
    addItem(std::unique_ptr<ListItem>(static_cast<ListItem*>(child.release())));
    return true;
}

void List::onBlueprintBuilt() { ScrollableContainer::onBlueprintBuilt(); }

void List::applyItemLayout(ListItem& item)
{
    item.setMinSize(ferun::core::Vector(0, static_cast<float>(std::max(minItemHeight, toWholeSize(item.getMinSize().y))), 0, 1));
    item.setMaxSize(ferun::core::Vector(0, item.getMaxSize().y, 0, 1));
    if (Container* inner = item.getContent()) {
        ferun::core::Vector near = inner->getNearMargin();
        ferun::core::Vector far = inner->getFarMargin();
        near.y = static_cast<float>(itemSpacing);
        far.y = static_cast<float>(itemSpacing);
        inner->setMargin(near, far);
    }
}

void List::addItem(std::unique_ptr<ListItem> item)
{
    FERUN_ASSERT(item);
    FERUN_ASSERT(scrollableContent);
    ListItem& added = *item;
    added.setHighlighted(false);
    added.setID(static_cast<std::uint32_t>(items.size()));
    applyItemLayout(added);
    items.push_back(std::move(item));
    scrollableContent->addChild(added);
    getListListeners().send(ListItemAddedMessage(*this, added));
    added.Component::getListeners().add(*this);
}

void List::forget(const ListItem& item)
{
    if (selectedItem == &item) {
        selectedItem = nullptr;
    }
    if (previouslySelectedItem == &item) {
        previouslySelectedItem = nullptr;
    }
    if (lastTouchedItem == &item) {
        lastTouchedItem = nullptr;
    }
    if (draggedItem == &item) {
        draggedItem = nullptr;
    }
    itemsInView.erase(std::remove(itemsInView.begin(), itemsInView.end(), &item), itemsInView.end());
}

void List::clear()
{
    std::vector<std::unique_ptr<ListItem>> doomed = std::move(items);
    items.clear();
    itemsInView.clear();
    for (std::unique_ptr<ListItem>& item : doomed) {
        forget(*item);
        item->Component::getListeners().remove(*this);
        item->removeFromParent();
        gui.addToDeletionQueue(std::move(item));
    }
    // No message may name a deleted item.
    selectedItem = nullptr;
    previouslySelectedItem = nullptr;
    lastTouchedItem = nullptr;
    draggedItem = nullptr;
    refreshVisibleItems();
    setRearrangeRequired(true);
}

void List::removeItem(ListItem& item)
{
    FERUN_ASSERT(item.getID() < items.size());
    FERUN_ASSERT(&item == items[item.getID()].get());
    if (gui.getFocusedComponent() == &item) {
        gui.setFocusedComponent(nullptr);
    }
    std::unique_ptr<ListItem> owned = std::move(items[item.getID()]);
    items.erase(items.begin() + item.getID());
    for (std::size_t index = item.getID(); index < items.size(); ++index) {
        items[index]->setID(static_cast<std::uint32_t>(index));
    }
    forget(item);
    selectedItem = nullptr;
    item.Component::getListeners().remove(*this);
    item.removeFromParent();
    getListListeners().send(ListItemRemovedMessage(*this, item));
    gui.addToDeletionQueue(std::move(owned));
}

ListItem& List::getItem(std::uint32_t index) const
{
    if (index >= items.size()) {
        FERUN_THROW("Invalid item ID \"" + std::to_string(index) + "\".");
    }
    return *items[index];
}

ListItem* List::findItem(const std::string& name) const
{
    for (const std::unique_ptr<ListItem>& item : items) {
        if (item->getName() == name) {
            return item.get();
        }
    }
    return nullptr;
}

float List::getItemOffset(const ListItem& item) const
{
    std::uint32_t top = 0;
    for (const std::unique_ptr<ListItem>& entry : items) {
        if (entry.get() == &item) {
            break;
        }
        if (entry->isVisible()) {
            top = toWholeSize(static_cast<float>(top) + entry->getSize().y);
        }
    }
    return static_cast<float>(top);
}

void List::scrollTo(const ListItem& item)
{
    if (verticalScrollBar == nullptr) {
        return;
    }
    const float top = getItemOffset(item);
    const std::uint32_t low = toWholeSize(top - static_cast<float>(verticalScrollBar->getPage()) + item.getSize().y);
    const std::uint32_t position = verticalScrollBar->getPosition();
    verticalScrollBar->setPosition(std::max(std::min(position, toWholeSize(top)), low));
}

void List::selectItem(ListItem* item, bool notify)
{
    if (item != nullptr && !item->isEnabled()) {
        return;
    }
    if (selectedItem != nullptr) {
        previouslySelectedItem = selectedItem;
    }
    selectedItem = item;
    if (item != nullptr) {
        scrollTo(*item);
    }
    if (highlightOnSelect) {
        refreshVisibleItems();
    }
    lastTouchedItem = item;
    if (notify) {
        if (previouslySelectedItem != nullptr) {
            getListListeners().send(ListItemDeselectedMessage(*this, *previouslySelectedItem));
        }
        if (item != nullptr) {
            getListListeners().send(ListItemSelectedMessage(*this, *item));
        }
    }
}

void List::selectItem(const std::string& name, bool notify) { selectItem(findItem(name), notify); }

void List::selectItem(std::uint32_t index, bool notify) { selectItem(&getItem(index), notify); }

void List::scrollToSelectedItem()
{
    if (selectedItem != nullptr) {
        scrollTo(*selectedItem);
    } else if (verticalScrollBar != nullptr) {
        verticalScrollBar->setPosition(0);
    }
}

std::uint32_t List::getFirstVisibleIndex() const
{
    const float position = verticalScrollBar != nullptr ? static_cast<float>(verticalScrollBar->getPosition()) : 0;
    float sum = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (!items[index]->isVisible()) {
            continue;
        }
        sum += items[index]->getSize().y;
        if (sum >= position) {
            return static_cast<std::uint32_t>(index);
        }
    }
    return 0;
}

void List::refreshVisibleItems()
{
    for (ListItem* item : itemsInView) {
        item->setKeepHighlighted(false);
        item->setHighlighted(false);
    }
    itemsInView.clear();
    if (verticalScrollBar == nullptr || items.empty()) {
        return;
    }
    const std::uint32_t first = getFirstVisibleIndex();
    const float position = static_cast<float>(verticalScrollBar->getPosition());
    const float page = static_cast<float>(verticalScrollBar->getPage());
    float offset = getItemOffset(*items[first]) - position;
    for (std::size_t index = first; index < items.size() && offset <= page; ++index) {
        ListItem& item = *items[index];
        if (!item.isVisible()) {
            continue;
        }
        itemsInView.push_back(&item);
        if (highlightOnHover && item.isHovered() && draggedItem == nullptr) {
            item.setHighlighted(true);
        }
        if (highlightOnSelect && &item == selectedItem) {
            item.setKeepHighlighted(true);
            item.setHighlighted(true);
        }
        offset += item.getSize().y;
    }
}

void List::updateScrollBars()
{
    ScrollableContainer::updateScrollBars();
    refreshVisibleItems();
}

void List::onMessage(const ScrollBarScrolledMessage& message)
{
    ScrollableContainer::onMessage(message);
    if (&message.scrollBar == verticalScrollBar) {
        refreshVisibleItems();
        getListListeners().send(ListScrolledMessage(*this));
    }
}

ListItem* List::asItem(Component& component) const
{
    auto* item = dynamic_cast<ListItem*>(&component);
    return item != nullptr && item->getID() < items.size() && items[item->getID()].get() == item ? item : nullptr;
}

void List::selectItemFromInput(ListItem& item)
{
    if (draggedItem != nullptr || !item.isEnabled()) {
        return;
    }
    if (&item != selectedItem) {
        selectItem(&item, false);
    }
    getListListeners().send(ListItemSelectedMessage(*this, item));
}

void List::onMessage(const ComponentPressedMessage& message)
{
    if (ListItem* item = asItem(message.component); item != nullptr && !reorderable) {
        selectItemFromInput(*item);
    }
}

void List::onMessage(const ComponentClickedMessage& message)
{
    if (ListItem* item = asItem(message.component); item != nullptr && reorderable) {
        selectItemFromInput(*item);
    }
}

void List::onMessage(const ComponentHoveredMessage& message)
{
    ListItem* item = asItem(message.component);
    if (item == nullptr || draggedItem != nullptr) {
        return;
    }
    lastTouchedItem = item;
    if (highlightOnHover) {
        item->setHighlighted(true);
    }
    getListListeners().send(ListItemHoveredMessage(*this, *item));
}

void List::onMessage(const ComponentUnhoveredMessage& message)
{
    ListItem* item = asItem(message.component);
    if (item == nullptr || draggedItem != nullptr) {
        return;
    }
    lastTouchedItem = item;
    item->setHighlighted(false);
    getListListeners().send(ListItemUnhoveredMessage(*this, *item));
}

void List::onMessage(const ComponentDoublePressedMessage& message)
{
    if (ListItem* item = asItem(message.component)) {
        getListListeners().send(ListItemDoublePressedMessage(*this, *item));
    }
}

void List::onMessage(const ComponentRightPressedMessage& message)
{
    if (ListItem* item = asItem(message.component)) {
        getListListeners().send(ListItemRightPressedMessage(*this, *item));
    }
}

void List::onMessage(const ComponentResizedMessage& message) { ScrollableContainer::onMessage(message); }

void List::dragTo(float cursorY)
{
    const std::uint32_t first = getFirstVisibleIndex();
    const std::uint32_t dragged = draggedItem->getID();
    const float contentTop = scrollableContent->getPosition().y;
    std::vector<ListItem*> candidates;
    for (std::uint32_t index = dragged; index > first;) {
        --index;
        const ListItem& item = *items[index];
        if (item.getPosition().y - contentTop + item.getSize().y > cursorY) {
            candidates.push_back(items[index].get());
        }
    }
    for (std::uint32_t index = dragged + 1; index < items.size(); ++index) {
        const ListItem& item = *items[index];
        if (item.getPosition().y - contentTop <= cursorY) {
            candidates.push_back(items[index].get());
        }
    }
    for (ListItem* other : candidates) {
        const std::uint32_t from = draggedItem->getID();
        const std::uint32_t to = other->getID();
        std::swap(items[from], items[to]);
        draggedItem->setID(to);
        other->setID(from);
        for (const std::unique_ptr<ListItem>& item : items) {
            scrollableContent->addChild(*item);
        }
        getListListeners().send(ListItemsSwappedMessage(*this, *draggedItem, *other));
        updateScrollBars();
    }
}

bool List::processInput()
{
    ferun::input::Mouse& mouse = getInput().getMouse();
    if (draggedItem != nullptr) {
        if (mouse.isButtonReleased(0)) {
            draggedItem->setHighlighted(highlightOnHover);
            draggedItem = nullptr;
            if (dragDistance > dragThreshold) {
                return true;
            }
        } else if (mouse.isMoved()) {
            draggedItem->setHighlighted(true);
            dragDistance += std::fabs(mouse.getMovement().y);
            const float position =
                verticalScrollBar != nullptr ? static_cast<float>(verticalScrollBar->getPosition()) : 0;
            dragTo(mouse.getCursorPosition().y - visibleContentContainer->getPosition().y + position);
        }
    }
    const bool consumed = ScrollableContainer::processInput();
    if (reorderable && lastTouchedItem != nullptr && gui.getFocusedComponent() == lastTouchedItem &&
        mouse.isButtonPressed(0) && visibleContentContainer->isCursorOver()) {
        draggedItem = lastTouchedItem;
        dragDistance = 0;
    }
    return consumed;
}

} // namespace ferun::gui
