#pragma once

#include <memory>

namespace brennix::bench {

// The smallest honest Vulkan program beside which the game's frames are weighed: a window of its
// own through GLFW, a swap chain with the present mode the game asks for by default, one render
// pass that clears colour and depth and draws one turning cube (36 vertices from the vertex
// index, no buffers), and the present. Two frames in flight, as the game's renderer has. It runs
// on whatever X display and Vulkan driver the environment names, and must not share its process'
// window system with a live game (it initialises and ends GLFW itself).
class MinimalCube {
public:
    MinimalCube(int width, int height);
    MinimalCube(const MinimalCube&) = delete;
    MinimalCube& operator=(const MinimalCube&) = delete;
    ~MinimalCube();

    // Records, submits and presents one frame; the cube turns a little every frame.
    void frame();
    // Waits until the device has no work left.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace brennix::bench
