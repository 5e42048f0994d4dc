#pragma once

#include "Ferun/Core/ResourceFactory.h"

#include <memory>

namespace ferun::video {

class Video;

// Makes the GPU resources of one type for their manager: T(video, name, path).
template<class T>
class ResourceFactory : public ferun::core::ResourceFactory<T> {
public:
    explicit ResourceFactory(Video& video) : video(video) {}

    std::unique_ptr<T> create(const std::string& name, const std::filesystem::path& file) override
    {
        return std::make_unique<T>(video, name, file);
    }

    Video& getVideo() const { return video; }

private:
    Video& video;
};

} // namespace ferun::video
