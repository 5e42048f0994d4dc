#pragma once

namespace ferun::core {
class Core;
}

namespace ferun::input {

// The input devices: key bindings, keyboard, mouse and the queue of input events.
class Input {
public:
    explicit Input(ferun::core::Core* core);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();

    ferun::core::Core* getCore() const { return core; }

private:
    ferun::core::Core* core;
};

} // namespace ferun::input
