#pragma once

#include "Ferun/Core/Listener.h"

namespace ferun::distribution::steam {

class ModUploadFailedMessage;
class ModUploadCompletedMessage;
class ModUpdatedMessage;
class ModCreatedMessage;

class ModListener : public ferun::core::Listener {
public:
    virtual void onMessage(const ModUploadFailedMessage&) {}
    virtual void onMessage(const ModUploadCompletedMessage&) {}
    virtual void onMessage(const ModUpdatedMessage&) {}
    virtual void onMessage(const ModCreatedMessage&) {}
};

} // namespace ferun::distribution::steam
