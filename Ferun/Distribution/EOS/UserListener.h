#pragma once

#include "Ferun/Core/Listener.h"

namespace ferun::distribution::eos {

class UserLogOutSucceededMessage;
class UserLogOutFailedMessage;
class UserLogInSucceededMessage;
class UserLogInFailedMessage;

class UserListener : public ferun::core::Listener {
public:
    virtual void onMessage(const UserLogOutSucceededMessage&) {}
    virtual void onMessage(const UserLogOutFailedMessage&) {}
    virtual void onMessage(const UserLogInSucceededMessage&) {}
    virtual void onMessage(const UserLogInFailedMessage&) {}
};

} // namespace ferun::distribution::eos
