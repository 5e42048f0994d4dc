#pragma once

#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Message.h"

namespace ferun::gui {

class DropList;
class ListItem;
class DropListItemSelectedMessage;
class DropListItemDeselectedMessage;
class DropListItemAddedMessage;

class DropListListener : public ferun::core::Listener {
public:
    virtual void onMessage(const DropListItemSelectedMessage&) {}
    virtual void onMessage(const DropListItemDeselectedMessage&) {}
    virtual void onMessage(const DropListItemAddedMessage&) {}
};

class DropListMessage : public ferun::core::Message<DropListListener> {
public:
    DropListMessage(DropList& dropList, ListItem& item) : dropList(dropList), item(item) {}
    DropList& dropList;
    ListItem& item;
};

#define FERUN_DROP_LIST_MESSAGE(Name)                                                                                  \
    class Name : public DropListMessage {                                                                              \
    public:                                                                                                            \
        using DropListMessage::DropListMessage;                                                                        \
    };
FERUN_DROP_LIST_MESSAGE(DropListItemSelectedMessage)
FERUN_DROP_LIST_MESSAGE(DropListItemDeselectedMessage)
FERUN_DROP_LIST_MESSAGE(DropListItemAddedMessage)
#undef FERUN_DROP_LIST_MESSAGE

} // namespace ferun::gui
