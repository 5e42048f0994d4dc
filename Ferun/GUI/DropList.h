#pragma once

#include "Ferun/Core/Listenable.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/DropListListener.h"
#include "Ferun/GUI/ListListener.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ferun::core {
class Blueprint;
}

namespace ferun::gui {

class Image;
class Label;
class List;
class ListItem;

// A closed box showing the selected item's caption beside an arrow. Pressing the box opens
// the list below it, or above it when the screen ends first; choosing an item closes the list
// and shows the item's caption. Items are labeled list items.
class DropList : public Container, public ListListener, public ferun::core::Listenable<DropListListener> {
public:
    // Between the box and the open list.
    static constexpr float listGap = 4;

    explicit DropList(GUI& gui);
    DropList(GUI& gui, ferun::core::Blueprint* blueprint);
    ~DropList() override;

    void deserializeNode(const Node& node) override;
    void onBlueprintBuilt() override;
    bool processInput() override;
    void setHintComponent(Component* component) override;
    void setHovered(bool value) override;
    void setPreferredSize(const ferun::core::Vector& value) override;
    bool deserializeChild(const Node& node) override;
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    void onMessage(const ComponentUnhoveredMessage& message) override;
    void onMessage(const ComponentResizedMessage& message) override;
    void onMessage(const ComponentPressedMessage& message) override;
    void onMessage(const ComponentHoveredMessage& message) override;
    using ComponentListener::onMessage;
    void onMessage(const ListItemSelectedMessage& message) override;
    using ListListener::onMessage;

    void addItem(std::unique_ptr<ListItem> item);
    void clear();
    ListItem* findItem(const std::string& name) const;
    ListItem* getSelectedItem() const;
    void selectItem(const std::string& name, bool notify);
    void selectItem(std::uint32_t index, bool notify);
    void selectItem(ListItem* item, bool notify);
    void setEnabled(bool value);
    void updateCaption();
    void updateListPosition();
    // The open list is as wide as its widest entry, with room for its scroll bar when the
    // entries do not all fit its height, and never narrower than the box: no entry is cut.
    void fitListToItems();

    bool isEnabled() const { return enabled; }
    bool isOpen() const;
    ferun::core::Listeners<DropListListener>& getDropListListeners()
    {
        return ferun::core::Listenable<DropListListener>::getListeners();
    }
    ferun::core::Listeners<ComponentListener>& getListeners() { return Component::getListeners(); }
    Image* getArrow() const { return arrow; }
    Label* getLabel() const { return label; }
    List* getList() const { return list; }
    Container* getSelectedItemContainer() const { return selectedItemContainer; }

private:
    void open();
    void close();
    // Runs the step with the clip mode Unclipped, so the open list outside the box takes part.
    template <typename Step>
    auto unclipped(Step step);

    Image* arrow = nullptr;
    bool enabled = true;
    Label* label = nullptr;
    List* list = nullptr;
    bool hintSet = false;
    Container* selectedItemContainer = nullptr;
};

} // namespace ferun::gui
