#include "Ferun/Audio/SourceFactory.h"

#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/StreamedSource.h"

namespace ferun::audio {

SourceFactory::SourceFactory(Audio& audio) : audio(audio) {}

std::unique_ptr<CachedSource> SourceFactory::createCachedSource(const std::string& volumeName, CachedSound* sound)
{
    auto source = std::make_unique<CachedSource>(audio.getMixer());
    source->setSound(sound);
    source->setVolumeName(volumeName);
    return source;
}

CachedSource* SourceFactory::createOneShotSource(const std::string& volumeName, CachedSound* sound)
{
    CachedSource* source = createCachedSource(volumeName, sound).release();
    source->setOneShot(true);
    return source;
}

std::unique_ptr<StreamedSource> SourceFactory::createStreamedSource(const std::string& volumeName,
                                                                    StreamedSound* sound)
{
    auto source = std::make_unique<StreamedSource>(audio.getMixer());
    source->setSound(sound);
    source->setVolumeName(volumeName);
    return source;
}

} // namespace ferun::audio
