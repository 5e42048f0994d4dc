#pragma once

#include "Ferun/Core/Message.h"
#include "Ferun/Core/TimerListener.h"

namespace ferun::core {

class Timer;

// The common base of the timer's messages: which timer sent it. The four kinds below add
// nothing; the class alone tells the listener what happened.
class TimerMessage : public Message<TimerListener> {
public:
    explicit TimerMessage(Timer& timer) : timer(&timer) {}

    Timer& getTimer() const { return *timer; }

private:
    Timer* timer;
};

class TimerStartedMessage : public TimerMessage {
public:
    using TimerMessage::TimerMessage;
};

class TimerStoppedMessage : public TimerMessage {
public:
    using TimerMessage::TimerMessage;
};

class TimerProgressedMessage : public TimerMessage {
public:
    using TimerMessage::TimerMessage;
};

class TimerTriggeredMessage : public TimerMessage {
public:
    using TimerMessage::TimerMessage;
};

} // namespace ferun::core
