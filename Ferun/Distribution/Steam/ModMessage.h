#pragma once

#include "Ferun/Core/Message.h"
#include "Ferun/Distribution/Steam/ModListener.h"

namespace ferun::distribution::steam {

class Mod;

// What happened to one mod's workshop item; listeners read the rest from the mod and its record.
class ModMessage : public ferun::core::Message<ModListener> {
public:
    explicit ModMessage(Mod* mod) : mod(mod) {}

    Mod* mod;
};

// The item was made; its first update is on its way.
class ModCreatedMessage : public ModMessage {
public:
    using ModMessage::ModMessage;
};

// The workshop's title and description arrived, or the item is gone and the mod unlinked.
class ModUpdatedMessage : public ModMessage {
public:
    using ModMessage::ModMessage;
};

class ModUploadCompletedMessage : public ModMessage {
public:
    using ModMessage::ModMessage;
};

class ModUploadFailedMessage : public ModMessage {
public:
    using ModMessage::ModMessage;
};

} // namespace ferun::distribution::steam
