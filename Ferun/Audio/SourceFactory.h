#pragma once

#include <memory>
#include <string>

namespace ferun::audio {

class Audio;
class CachedSound;
class CachedSource;
class StreamedSound;
class StreamedSource;

// Makes sources on the audio system's mixer, each on a named volume ("Ambient", "Interface",
// "Music" ...; empty for none).
class SourceFactory {
public:
    explicit SourceFactory(Audio& audio);

    std::unique_ptr<CachedSource> createCachedSource(const std::string& volumeName, CachedSound* sound);
    // A source that belongs to itself: configure it, play it and forget it; it is destroyed
    // when it stops.
    CachedSource* createOneShotSource(const std::string& volumeName, CachedSound* sound);
    std::unique_ptr<StreamedSource> createStreamedSource(const std::string& volumeName, StreamedSound* sound);

private:
    Audio& audio;
};

} // namespace ferun::audio
