#pragma once

#include "Ferun/Audio/Source.h"

#include <deque>

namespace ferun::audio {

class CachedSound;

// A source that plays a queue of cached sounds back to back from their OpenAL buffers (start,
// loop and end parts of one effect); with looping on, the whole queue repeats.
class CachedSource : public Source {
public:
    explicit CachedSource(Mixer& mixer);
    ~CachedSource() override;

    // The first queued sound's length.
    double getDuration() const override;
    const void* getSound() const override;
    double getOffset() override;
    // Cached sources play from the start only.
    void seek(double position) override;
    void registerWithMixer() override;
    void unregisterFromMixer() override;
    void applyLooping() override;

    // Replaces the queue by this one sound; null empties it.
    void setSound(CachedSound* sound);
    void queueSound(CachedSound& sound);
    const std::deque<CachedSound*>& getSounds() const { return sounds; }

protected:
    bool canPlay() const override;

private:
    std::deque<CachedSound*> sounds;
};

} // namespace ferun::audio
