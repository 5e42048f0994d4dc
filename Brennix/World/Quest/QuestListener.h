#pragma once

#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Entity/EntityRemovedMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world::quest {

class Quest;
class QuestListener;

// A player's quest joined the quest manager and began: named by its template, which a peer
// copies before it reads the quest's record.
class QuestAddedMessage
    : public NamedEntityAddedMessage<Quest, QuestListener, EntityAddedMessage<Quest, QuestListener>> {
public:
    using NamedEntityAddedMessage<Quest, QuestListener, EntityAddedMessage<Quest, QuestListener>>::NamedEntityAddedMessage;
};

// The quest's first stage started.
class QuestStartedMessage : public EntityMessage<Quest, QuestListener> {
public:
    using EntityMessage<Quest, QuestListener>::EntityMessage;
};

// The quest's stage, objectives or texts changed.
class QuestUpdatedMessage : public EntityUpdatedMessage<Quest, QuestListener> {
public:
    using EntityUpdatedMessage<Quest, QuestListener>::EntityUpdatedMessage;
};

using QuestRemovedMessage = EntityRemovedMessage<Quest, QuestListener>;

// Hears the quests of every player; every handler does nothing unless overridden.
class QuestListener : public ferun::core::Listener {
public:
    virtual void onMessage(const QuestAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const QuestStartedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const QuestUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const QuestRemovedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world::quest
