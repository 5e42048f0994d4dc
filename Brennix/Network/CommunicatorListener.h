#pragma once

#include "Ferun/Core/Listener.h"

namespace brennix::network {

class ReadyMessage;
class ShowLoadScreenMessage;

// Hears the game messages of the session: those this machine's client sends towards the host and
// those the server sends to its connections.
class CommunicatorListener : public ferun::core::Listener {
public:
    virtual void onMessage(const ReadyMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ShowLoadScreenMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::network
