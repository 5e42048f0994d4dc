#pragma once

#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Message.h"

namespace ferun::gui {

class List;
class ListItem;
class ListScrolledMessage;
class ListItemsSwappedMessage;
class ListItemUnhoveredMessage;
class ListItemSelectedMessage;
class ListItemRightPressedMessage;
class ListItemRemovedMessage;
class ListItemHoveredMessage;
class ListItemDoublePressedMessage;
class ListItemDeselectedMessage;
class ListItemAddedMessage;

class ListListener : public ferun::core::Listener {
public:
    virtual void onMessage(const ListScrolledMessage&) {}
    virtual void onMessage(const ListItemsSwappedMessage&) {}
    virtual void onMessage(const ListItemUnhoveredMessage&) {}
    virtual void onMessage(const ListItemSelectedMessage&) {}
    virtual void onMessage(const ListItemRightPressedMessage&) {}
    virtual void onMessage(const ListItemRemovedMessage&) {}
    virtual void onMessage(const ListItemHoveredMessage&) {}
    virtual void onMessage(const ListItemDoublePressedMessage&) {}
    virtual void onMessage(const ListItemDeselectedMessage&) {}
    virtual void onMessage(const ListItemAddedMessage&) {}
};

class ListMessage : public ferun::core::Message<ListListener> {
public:
    explicit ListMessage(List& list) : list(list) {}
    List& list;
};

class ListScrolledMessage : public ListMessage {
public:
    using ListMessage::ListMessage;
};

class ListItemMessage : public ListMessage {
public:
    ListItemMessage(List& list, ListItem& item) : ListMessage(list), item(item) {}
    ListItem& item;
};

// First the dragged item at its new place, then the item it changed places with.
class ListItemsSwappedMessage : public ListItemMessage {
public:
    ListItemsSwappedMessage(List& list, ListItem& item, ListItem& other) : ListItemMessage(list, item), other(other) {}
    ListItem& other;
};

#define FERUN_LIST_ITEM_MESSAGE(Name)                                                                                  \
    class Name : public ListItemMessage {                                                                              \
    public:                                                                                                            \
        using ListItemMessage::ListItemMessage;                                                                        \
    };
FERUN_LIST_ITEM_MESSAGE(ListItemUnhoveredMessage)
FERUN_LIST_ITEM_MESSAGE(ListItemSelectedMessage)
FERUN_LIST_ITEM_MESSAGE(ListItemRightPressedMessage)
FERUN_LIST_ITEM_MESSAGE(ListItemRemovedMessage)
FERUN_LIST_ITEM_MESSAGE(ListItemHoveredMessage)
FERUN_LIST_ITEM_MESSAGE(ListItemDoublePressedMessage)
FERUN_LIST_ITEM_MESSAGE(ListItemDeselectedMessage)
FERUN_LIST_ITEM_MESSAGE(ListItemAddedMessage)
#undef FERUN_LIST_ITEM_MESSAGE

} // namespace ferun::gui
