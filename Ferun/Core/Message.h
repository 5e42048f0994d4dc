#pragma once

namespace ferun::core {

// The first base of every message class; L is the listener interface that declares the
// message's onMessage overload. The sender owns the message and dispatch never copies it.
template <typename L>
class Message {
public:
    Message() = default;
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;
    virtual ~Message() = default;
};

} // namespace ferun::core
