#pragma once

#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ferun::audio {

class Mixer;
struct SourceZone;

// One playing instance of a sound. Game code sets its position, direction, pitch and gain and
// plays and stops it, with optional linear fades; the source keeps every parameter itself and
// holds an OpenAL source only while the mixer lends it one from its pools (nearest sources
// first). Once per mixer update the mixer calls update, which pushes every parameter to the
// OpenAL source, starts playback when a start is pending, applies the fades and stops the
// source when a fade-out reaches silence.
//
// A one-shot (managed) source belongs to itself: its immediate stop destroys it, whether the
// sound ended, a fade-out ended, it was evicted by nearer sources or its gain is 0.
//
// Game code calls a source from one thread at a time, never during the mixer's update.
class Source {
public:
    explicit Source(Mixer& mixer);
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    virtual ~Source();

    // Length in seconds of what the source plays.
    virtual double getDuration() const = 0;
    virtual float getPitch() const;
    // The sound played, as a key of the mixer's per-sound gains; null when none.
    virtual const void* getSound() const = 0;
    // Playback position in seconds; 0 while the source holds no OpenAL source.
    virtual double getOffset() = 0;
    virtual void seek(double position) = 0;
    // Places the source in the world; until the first call it follows the listener.
    virtual void setPosition(const core::Vector& position);
    virtual void setLooping(bool looping);
    // The immediate stop: unregistered from the mixer, OpenAL source given back, clock and fades
    // reset; a managed source is destroyed and must not be touched afterwards.
    virtual void stop();
    virtual void registerWithMixer() = 0;
    virtual void unregisterFromMixer() = 0;
    virtual void updateEffectSystems();
    virtual void applyDirection();
    virtual void applyMaxDistance();
    virtual void applyPitch();
    virtual void updatePlayState();
    virtual void applyPosition();
    virtual void applyReferenceDistance();
    virtual void applyLooping();
    virtual void applyRolloffFactor();
    virtual void applyVelocity();
    // Sends the faded effective gain; stops the source when it has faded to silence.
    virtual void updateGain();

    // Starts or restarts from the beginning, fading in over the duration (seconds). A source
    // with nothing to play or an effective gain of 0 gets the immediate stop instead.
    void play(double fadeDuration);
    void play();
    // Fades out over the duration from now and stops at silence; 0 or less does nothing.
    void stop(double fadeDuration);

    bool isPlaying() const { return playing; }
    bool isStarting() const { return fadeInDuration > 0.0; }
    bool isStopping() const { return fadeOutDuration > 0.0; }
    bool isLooping() const { return looping; }
    bool isManaged() const { return managed; }
    bool isStartPending() const { return startPending; }
    bool isPositioned() const { return positioned; }
    void setOneShot(bool oneShot) { managed = oneShot; }
    const core::Vector& getPosition() const { return position; }
    const core::Vector& getDirection() const { return direction; }
    void setDirection(const core::Vector& next);
    float getGain() const { return gain; }
    void setGain(float next);
    void setPitch(float next);
    const core::Vector& getVelocity() const { return velocity; }
    void setVelocity(const core::Vector& next);
    const std::string& getVolumeName() const { return volumeName; }
    void setVolumeName(const std::string& next) { volumeName = next; }
    // Seconds of mixer updates received while holding an OpenAL source.
    double getClock() const { return clock; }
    float getDistance() const { return distance; }
    // Master volume x the mixer's gain for the sound x the source's gain x its named volume.
    float getEffectiveGain() const;
    Mixer& getMixer() const { return mixer; }

    // Used by the mixer.
    std::int32_t getID() const { return id; }
    void setSourceID(std::int32_t next);
    // The OpenAL source went away with the mixer's device: the source holds none, and a playing
    // source starts again once the mixer lends it one of the next device.
    void detach();
    void update(double timeStep);
    void updateDistance();
    void resetEffectSystems();
    std::uint32_t getDirectFilter() const { return directFilter; }

protected:
    // Whether the source has anything to play: a sound with samples, an open stream.
    virtual bool canPlay() const = 0;

    std::vector<std::shared_ptr<SourceZone>> zones;
    std::uint32_t directFilter = 0;
    core::Vector direction{0.0f, 0.0f, 0.0f, 1.0f};
    float distance = 0.0f;
    double clock = 0.0;
    double fadeInStart = 0.0;
    double fadeInDuration = 0.0;
    double fadeOutStart = 0.0;
    double fadeOutDuration = 0.0;
    std::int32_t id = -1;
    bool managed = false;
    Mixer& mixer;
    float pitch = 1.0f;
    bool playing = false;
    core::Vector position;
    bool looping = false;
    bool startPending = false;
    bool positioned = false;
    core::Vector velocity{0.0f, 0.0f, 0.0f, 1.0f};
    float gain = 1.0f;
    std::string volumeName;
};

} // namespace ferun::audio
