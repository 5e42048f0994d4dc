#pragma once

#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Message.h"

namespace ferun::video {

class Renderer;
class RendererFrameSubmitted;

// Hears the renderer once per submitted frame.
class RendererListener : public ferun::core::Listener {
public:
    virtual void onMessage(const RendererFrameSubmitted&) {}
};

class RendererMessage : public ferun::core::Message<RendererListener> {};

// Sent after every frame the renderer submitted.
class RendererFrameSubmitted : public RendererMessage {
public:
    explicit RendererFrameSubmitted(Renderer& renderer) : renderer(renderer) {}
    Renderer& renderer;
};

} // namespace ferun::video
