#pragma once

#include "Brennix/World/Message/WorldMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

// Hears the messages about the world as a whole; every handler does nothing unless overridden.
class WorldListener : public ferun::core::Listener {
public:
    virtual void onMessage(const ControllerChangedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const GameLoadedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const GameSavedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const GameSaveFailedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const LoadingGameMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SendingCreationMessagesCompleteMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const SendingCreationMessagesStartedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ShowHotseatMenuMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const TurnEndedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const TurnStartedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const TurnTimerUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const WorldCreatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const WorldDestroyedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const WorldParametersUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const WorldProcessingCompleteMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const WorldProcessingStartedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
