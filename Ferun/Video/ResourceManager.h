#pragma once

#include "Ferun/Core/ResourceManager.h"
#include "Ferun/Video/ResourceFactory.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace ferun::video {

class Video;

// The manager of one kind of GPU resource. Files are found under the kind's folder of every
// data directory, mods first; the first file of a name wins, whichever of the accepted
// extensions it has (".ext" files are taken as whole files here, never merged).
template<class T>
class ResourceManager : public ferun::core::ResourceManager<T> {
public:
    ResourceManager(Video& video, std::initializer_list<const char*> extensions)
        : ferun::core::ResourceManager<T>(std::make_unique<ResourceFactory<T>>(video)), video(video)
    {
        for (const char* extension : extensions) {
            this->fileExtensions.insert(extension);
        }
    }

    Video& getVideo() const { return video; }

protected:
    Video& video;
};

} // namespace ferun::video
