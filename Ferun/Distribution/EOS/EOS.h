#pragma once

namespace ferun::distribution::eos {

// The online-services platform; it starts only when the game was launched through its portal.
class EOS {
public:
    bool isStarted() const { return started; }
    void quit() { started = false; }

private:
    bool started = false;
};

} // namespace ferun::distribution::eos
