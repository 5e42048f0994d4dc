#pragma once

#include "Ferun/Core/Listenable.h"
#include "Ferun/GUI/ListItem.h"
#include "Ferun/GUI/ListListener.h"
#include "Ferun/GUI/ScrollableContainer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ferun::gui {

// A vertically scrolled list that owns and numbers its items, keeps one selected, highlights
// the hovered and selected items in view, scrolls the selection into view and may let the
// player reorder items by dragging.
class List : public ScrollableContainer, public ferun::core::Listenable<ListListener> {
public:
    // Summed vertical movement beyond which a drag is a drag and not a click.
    static constexpr float dragThreshold = 8;

    explicit List(GUI& gui);
    List(GUI& gui, ferun::core::Blueprint* blueprint);
    ~List() override;

    void deserializeNode(const Node& node) override;
    bool deserializeChild(const Node& node) override;
    void onBlueprintBuilt() override;
    bool processInput() override;
    void updateScrollBars() override;
    void onMessage(const ComponentUnhoveredMessage& message) override;
    void onMessage(const ComponentRightPressedMessage& message) override;
    void onMessage(const ComponentResizedMessage& message) override;
    void onMessage(const ComponentPressedMessage& message) override;
    void onMessage(const ComponentHoveredMessage& message) override;
    void onMessage(const ComponentDoublePressedMessage& message) override;
    void onMessage(const ComponentClickedMessage& message) override;
    void onMessage(const ScrollBarScrolledMessage& message) override;
    using ComponentListener::onMessage;

    virtual void addItem(std::unique_ptr<ListItem> item);
    virtual void clear();
    virtual void removeItem(ListItem& item);

    ListItem& getItem(std::uint32_t index) const;
    ListItem* findItem(const std::string& name) const;
    void selectItem(ListItem* item, bool notify);
    void selectItem(const std::string& name, bool notify);
    void selectItem(std::uint32_t index, bool notify);
    void scrollToSelectedItem();
    float getItemOffset(const ListItem& item) const;
    std::uint32_t getFirstVisibleIndex() const;
    void refreshVisibleItems();

    ferun::core::Listeners<ListListener>& getListListeners()
    {
        return ferun::core::Listenable<ListListener>::getListeners();
    }
    ferun::core::Listeners<ComponentListener>& getListeners() { return Component::getListeners(); }
    std::size_t getItemCount() const { return items.size(); }
    ListItem* getSelectedItem() const { return selectedItem; }
    // The item selected before the current one, while it is still in the list.
    ListItem* getPreviouslySelectedItem() const { return previouslySelectedItem; }
    ListItem* getLastTouchedItem() const { return lastTouchedItem; }
    ListItem* getDraggedItem() const { return draggedItem; }
    const std::vector<ListItem*>& getItemsInView() const { return itemsInView; }
    bool isReorderable() const { return reorderable; }
    void setReorderable(bool value) { reorderable = value; }
    bool isHighlightOnHover() const { return highlightOnHover; }
    void setHighlightOnHover(bool value) { highlightOnHover = value; }
    bool isHighlightOnSelect() const { return highlightOnSelect; }
    void setHighlightOnSelect(bool value) { highlightOnSelect = value; }
    std::uint32_t getItemSpacing() const { return itemSpacing; }
    std::uint32_t getMinItemHeight() const { return minItemHeight; }

private:
    void applyItemLayout(ListItem& item);
    void scrollTo(const ListItem& item);
    void selectItemFromInput(ListItem& item);
    void dragTo(float cursorY);
    // The item the message is about, when it is one of ours.
    ListItem* asItem(Component& component) const;
    // Forgets an item about to be deleted.
    void forget(const ListItem& item);

    bool reorderable = false;
    float dragDistance = 0;
    ListItem* draggedItem = nullptr;
    ListItem* lastTouchedItem = nullptr;
    bool highlightOnHover = false;
    bool highlightOnSelect = true;
    std::vector<std::unique_ptr<ListItem>> items;
    std::uint32_t itemSpacing = 0;
    std::uint32_t minItemHeight = 0;
    ListItem* previouslySelectedItem = nullptr;
    ListItem* selectedItem = nullptr;
    std::vector<ListItem*> itemsInView;
};

} // namespace ferun::gui
