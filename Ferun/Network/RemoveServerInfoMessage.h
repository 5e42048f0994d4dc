#pragma once

#include "Ferun/Network/CommunicatorMessage.h"

namespace ferun::network {

// A host takes its game off the master server's list. No body.
class RemoveServerInfoMessage : public CommunicatorMessage {};

} // namespace ferun::network
