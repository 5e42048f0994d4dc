#pragma once

#include "Ferun/Core/Message.h"
#include "Ferun/Distribution/EOS/UserListener.h"

namespace ferun::distribution::eos {

// The login's messages carry nothing: the class tells what happened, and listeners ask the
// user object for the rest.
class UserMessage : public ferun::core::Message<UserListener> {};

class UserLogOutSucceededMessage : public UserMessage {};
class UserLogOutFailedMessage : public UserMessage {};
class UserLogInSucceededMessage : public UserMessage {};
class UserLogInFailedMessage : public UserMessage {};

} // namespace ferun::distribution::eos
