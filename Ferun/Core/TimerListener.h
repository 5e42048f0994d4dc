#pragma once

#include "Ferun/Core/Listener.h"

namespace ferun::core {

class TimerTriggeredMessage;
class TimerStoppedMessage;
class TimerStartedMessage;
class TimerProgressedMessage;

class TimerListener : public Listener {
public:
    virtual void onMessage(const TimerTriggeredMessage&) {}
    virtual void onMessage(const TimerStoppedMessage&) {}
    virtual void onMessage(const TimerStartedMessage&) {}
    virtual void onMessage(const TimerProgressedMessage&) {}
};

} // namespace ferun::core
