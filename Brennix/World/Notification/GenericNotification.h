#pragma once

#include "Brennix/World/Notification/NotificationListener.h"
#include "Ferun/Core/Listeners.h"

#include <utility>

namespace brennix::world {

// The one class of kind X that is ever made: it knows X, so its messages reach exactly the
// listeners' handlers of X.
template <typename X>
class GenericNotification final : public X {
public:
    template <typename... Arguments>
    explicit GenericNotification(Arguments&&... arguments) : X(std::forward<Arguments>(arguments)...)
    {
    }

    void notifyOccured(NotificationListener& listener) override
    {
        static_cast<SpecificNotificationListener<X>&>(listener).onMessage(NotificationOccuredMessage<X>(*this));
    }

    void broadcastOccured(ferun::core::Listeners<NotificationListener>& listeners) override
    {
        listeners.send(NotificationOccuredMessage<X>(*this));
    }

    void notifyPressed(NotificationListener& listener) override
    {
        static_cast<SpecificNotificationListener<X>&>(listener).onMessage(NotificationPressedMessage<X>(*this));
    }
};

} // namespace brennix::world
