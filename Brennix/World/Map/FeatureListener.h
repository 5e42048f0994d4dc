#pragma once

#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Entity/EntityRemovedMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class Feature;
class FeatureListener;

using FeatureAddedMessage = EntityAddedMessage<Feature, FeatureListener>;
using FeatureRemovedMessage = EntityRemovedMessage<Feature, FeatureListener>;
using FeatureUpdatedMessage = EntityUpdatedMessage<Feature, FeatureListener>;

// A building group's order placed the feature; its own added message is what reaches peers.
class FeatureConstructedMessage : public EntityAddedMessage<Feature, FeatureListener> {
public:
    using EntityAddedMessage<Feature, FeatureListener>::EntityAddedMessage;
};

// Hears the changes of the world's feature entities; every handler does nothing unless overridden.
class FeatureListener : public ferun::core::Listener {
public:
    virtual void onMessage(const FeatureAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const FeatureRemovedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const FeatureConstructedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const FeatureUpdatedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
