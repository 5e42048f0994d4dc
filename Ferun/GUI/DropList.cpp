#include "Ferun/GUI/DropList.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Color.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Input/Mouse.h"

#include <algorithm>
#include <cmath>

namespace ferun::gui {

namespace {

constexpr float arrowOpen = 0;
constexpr float arrowClosed = 180;
constexpr std::int32_t escapeKey = 256;

} // namespace

DropList::DropList(GUI& gui) : DropList(gui, gui.getBlueprintManager().find("DropList")) {}

DropList::DropList(GUI& gui, ferun::core::Blueprint* blueprint) : Container(gui)
{
    registerComponent("arrow", arrow);
    registerComponent("label", label);
    registerComponent("list", list);
    registerComponent("selectedItemContainer", selectedItemContainer);
    Component::getListeners().add(*this);
    if (blueprint != nullptr) {
        setBlueprint(blueprint);
    }
}

DropList::~DropList() = default;

void DropList::deserializeNode(const Node& node)
{
    if (!deserializeMemberNode(node, label) && !deserializeMemberNode(node, list)) {
        Container::deserializeNode(node);
    }
}

bool DropList::deserializeChild(const Node& node)
{
    // Once the list exists, the blueprint's further children are its items.
    if (isAddToContent() && list != nullptr) {
        return list->deserializeChild(node);
    }
    return Container::deserializeChild(node);
}

void DropList::onBlueprintBuilt()
{
    Container::onBlueprintBuilt();
    selectedItemContainer->Component::getListeners().add(*this);
    list->getListeners().add(*this);
    list->getListListeners().add(*this);
}

template <typename Step>
auto DropList::unclipped(Step step)
{
    const ClipMode saved = getClipMode();
    setClipMode(ClipMode::Unclipped);
    try {
        auto result = step();
        setClipMode(saved);
        return result;
    } catch (...) {
        setClipMode(saved);
        throw;
    }
}

bool DropList::isOpen() const { return list != nullptr && list->isVisible(); }

void DropList::open()
{
    arrow->setRotation(arrowOpen);
    ListItem* selected = list->getSelectedItem();
    if (ScrollBar* bar = list->getVerticalScrollBar()) {
        const float offset = selected != nullptr ? list->getItemOffset(*selected) : 0;
        bar->setPosition(offset <= 0 ? 0 : static_cast<std::uint32_t>(offset));
    }
    fitListToItems();
    updateListPosition();
    list->setVisible(true, true, true);
    // The box's hint would stand over the entries: it goes while the list is open, and comes
    // back when the pointer comes to the box again.
    gui.setHintComponent(nullptr);
}

void DropList::fitListToItems()
{
    // A layout does one changed part at a time: every part a change moves (the bars among them)
    // is laid out before the list is measured again, and before it shows.
    const auto layOut = [this] {
        for (int pass = 0; pass < 16; ++pass) {
            bool scheduled = false;
            if (!list->checkRearrangeRequired(scheduled)) {
                return;
            }
            list->rearrangeIfRequired();
        }
    };
    const ContentContainer* area = list->getVisibleContentContainer();
    const ScrollBar* bar = list->getVerticalScrollBar();
    if (area == nullptr || bar == nullptr) {
        return;
    }
    float widest = 0;
    float height = 0;
    for (std::size_t index = 0; index < list->getItemCount(); ++index) {
        const ListItem& item = list->getItem(static_cast<std::uint32_t>(index));
        if (!item.isVisible()) {
            continue;
        }
        widest = std::max(widest, item.getSize().x);
        height += item.getSize().y;
    }
    const float barWidth = bar->getSize().x + bar->getNearMargin().x + bar->getFarMargin().x;
    if (height > area->getSize().y) {
        widest += barWidth;
    }
    // What the list keeps around its visible area (its margins, a bar already shown).
    widest += list->getSize().x - area->getSize().x - (bar->isVisible() ? barWidth : 0);
    const float width = std::ceil(std::max(widest, getSize().x));
    const ferun::core::Vector& wish = list->getPreferredSize();
    if (wish.x != width) {
        list->setPreferredSize(ferun::core::Vector(width, wish.y, wish.z, wish.w));
    }
    layOut();
}

void DropList::close()
{
    arrow->setRotation(arrowClosed);
    list->setVisible(false, true, true);
}

bool DropList::processInput()
{
    if (!isOpen()) {
        return Container::processInput();
    }
    if (unclipped([this] { return Container::processInput(); })) {
        return true;
    }
    gui.setFocusedComponent(nullptr);
    // Escape closes the open list and nothing else: the screen behind stays.
    if (getInput().getKeyboard().isKeyPressed(escapeKey)) {
        close();
        return true;
    }
    ferun::input::Mouse& mouse = getInput().getMouse();
    if (mouse.isButtonPressed(0)) {
        // The press still reaches whatever lies under the cursor.
        close();
        return false;
    }
    return true;
}

void DropList::render(ferun::video::CommandBuffer& commandBuffer)
{
    if (!isOpen()) {
        Container::render(commandBuffer);
        return;
    }
    unclipped([this, &commandBuffer] {
        Container::render(commandBuffer);
        return true;
    });
}

void DropList::onMessage(const ComponentPressedMessage& message)
{
    if (&message.component != selectedItemContainer || !enabled) {
        return;
    }
    bringToFront();
    if (isOpen()) {
        close();
    } else {
        open();
    }
}

void DropList::onMessage(const ComponentHoveredMessage& message)
{
    if (&message.component == selectedItemContainer && enabled) {
        setHovered(true);
    }
}

void DropList::onMessage(const ComponentUnhoveredMessage& message)
{
    if (&message.component == selectedItemContainer && enabled) {
        setHovered(false);
    }
}

void DropList::onMessage(const ComponentResizedMessage& message)
{
    if (&message.component == this && arrow != nullptr) {
        arrow->alignInParent(ferun::core::Alignment::MiddleRight);
        arrow->move(ferun::core::Vector(-4, 0, 0, 1));
    } else if (&message.component == list) {
        updateListPosition();
    }
}

void DropList::onMessage(const ListItemSelectedMessage& message)
{
    (void)message;
    close();
    updateCaption();
    if (ListItem* previous = list->getPreviouslySelectedItem()) {
        getDropListListeners().send(DropListItemDeselectedMessage(*this, *previous));
    }
    if (ListItem* selected = list->getSelectedItem()) {
        getDropListListeners().send(DropListItemSelectedMessage(*this, *selected));
    }
}

void DropList::setHovered(bool value)
{
    setHighlighted(enabled && value);
    Component::setHovered(value);
}

void DropList::setHintComponent(Component* component)
{
    Component::setHintComponent(component);
    if (selectedItemContainer != nullptr) {
        selectedItemContainer->setHintComponent(component);
    }
    if (arrow != nullptr) {
        arrow->setHintComponent(component);
    }
    hintSet = component != nullptr;
}

void DropList::setPreferredSize(const ferun::core::Vector& value)
{
    Component::setPreferredSize(value);
    if (selectedItemContainer != nullptr) {
        selectedItemContainer->setPreferredSize(value);
    }
}

void DropList::addItem(std::unique_ptr<ListItem> item)
{
    ListItem& added = *item;
    list->addItem(std::move(item));
    getDropListListeners().send(DropListItemAddedMessage(*this, added));
    setRearrangeRequired(true);
}

void DropList::clear()
{
    list->clear();
    updateCaption();
}

ListItem* DropList::findItem(const std::string& name) const { return list->findItem(name); }

ListItem* DropList::getSelectedItem() const { return list != nullptr ? list->getSelectedItem() : nullptr; }

void DropList::selectItem(const std::string& name, bool notify)
{
    list->selectItem(name, notify);
    if (!notify) {
        updateCaption();
    }
}

void DropList::selectItem(std::uint32_t index, bool notify)
{
    list->selectItem(index, notify);
    if (!notify) {
        updateCaption();
    }
}

void DropList::selectItem(ListItem* item, bool notify)
{
    list->selectItem(item, notify);
    if (!notify) {
        updateCaption();
    }
}

void DropList::setEnabled(bool value)
{
    if (value) {
        const ferun::core::Color white(1, 1, 1, 1);
        arrow->setColor(white);
        label->setColor(white);
        if (isHovered()) {
            setHighlighted(true);
        }
    } else {
        const ferun::core::Color disabled(getCore(), "GUI/Disabled");
        arrow->setColor(disabled);
        label->setColor(disabled);
        setHighlighted(false);
    }
    enabled = value;
}

void DropList::updateCaption()
{
    ListItem* selected = getSelectedItem();
    const auto* labeled = dynamic_cast<LabeledListItem*>(selected);
    if (labeled != nullptr && labeled->getLabel() != nullptr) {
        const Label& shown = *labeled->getLabel();
        label->alignment = shown.alignment;
        label->setCaption(shown.getCaption());
        label->setStyle(shown.getStyle());
        label->setRearrangeRequired(true);
        label->setVisible(true, true, true);
        if (!hintSet) {
            selectedItemContainer->setHintComponent(selected->getHintComponent());
        }
    } else {
        label->setVisible(false, true, true);
        if (!hintSet) {
            selectedItemContainer->setHintComponent(nullptr);
        }
    }
}

void DropList::updateListPosition()
{
    list->setPreferredPosition(ferun::core::Vector(0, getSize().y + listGap, 0, 1));
    list->updatePosition();
    if (list->getSize().y + list->getPosition().y - gui.getSize().y > 0) {
        // No room below the screen's bottom: the list opens upward.
        list->setPreferredPosition(ferun::core::Vector(0, -list->getSize().y - listGap, 0, 1));
        list->updatePosition();
    }
    // A list wider than the box keeps to the screen: it grows to the left near the right edge.
    const float overflow = list->getPosition().x + list->getSize().x - gui.getSize().x;
    if (overflow > 0) {
        const ferun::core::Vector& at = list->getPreferredPosition();
        list->setPreferredPosition(ferun::core::Vector(at.x - overflow, at.y, 0, 1));
        list->updatePosition();
    }
    list->onRepositioned();
}

} // namespace ferun::gui
