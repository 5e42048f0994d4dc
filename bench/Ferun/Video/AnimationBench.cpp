// Skeletal clips, each beside its bare reference in the same run:
// - loading a 60-bone clip of 300 frames beside a raw read of the same file: at most 1.5 times;
// - sampling 60 bones beside a bare blend of the same keyframes into matrices: at most 1.5 times.
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Video/Animation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using ferun::core::Matrix;
using ferun::core::Vector;
using ferun::video::Animation;

constexpr std::uint32_t boneCount = 60;
constexpr std::uint32_t frameCount = 300;

std::vector<Animation::Keyframes> makeBones()
{
    std::vector<Animation::Keyframes> bones(boneCount, Animation::Keyframes(frameCount));
    for (std::uint32_t bone = 0; bone < boneCount; ++bone) {
        for (std::uint32_t frame = 0; frame < frameCount; ++frame) {
            Animation::Keyframe& keyframe = bones[bone][frame];
            keyframe.translation = Vector(static_cast<float>(bone), static_cast<float>(frame) * 0.01f, 0);
            keyframe.rotation = ferun::core::Math::getRotationQuaternion(
                Vector(0, 0, 1, static_cast<float>(frame + bone) * 0.7f));
        }
    }
    return bones;
}

// A clip file written once for the run.
const std::filesystem::path& getAnimationClipFile()
{
    static const std::filesystem::path path = [] {
        char folder[] = "/tmp/ferun_bench_animation_XXXXXX";
        std::filesystem::path file = std::filesystem::path(::mkdtemp(folder)) / "Walk.anm";
        ferun::core::Packet packet;
        Animation::writeANM(std::vector<std::string>(boneCount, "Bone"), makeBones(), frameCount, 30, packet);
        std::ofstream(file, std::ios::binary).write(packet.getData().data(), static_cast<std::streamsize>(packet.getSize()));
        return file;
    }();
    return path;
}

void BM_AnimationFileRawRead(benchmark::State& state)
{
    const std::filesystem::path& path = getAnimationClipFile();
    for (auto _ : state) {
        std::ifstream stream(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
BENCHMARK(BM_AnimationFileRawRead)->Unit(benchmark::kMicrosecond);

void BM_AnimationFileANMLoad(benchmark::State& state)
{
    // Loading may log, and the log's time stamps need the program's UTF-8 locale.
    ferun::core::Core::setUTF8Locale();
    const std::filesystem::path& path = getAnimationClipFile();
    Animation clip("Walk", path);
    for (auto _ : state) {
        clip.load();
        benchmark::DoNotOptimize(clip.getBones().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
BENCHMARK(BM_AnimationFileANMLoad)->Unit(benchmark::kMicrosecond);

void BM_AnimationSample60Bones(benchmark::State& state)
{
    Animation clip("Walk", {});
    clip.setContent(std::vector<std::string>(boneCount, "Bone"), makeBones(), frameCount, 30);
    std::vector<Matrix> bones(boneCount);
    const std::vector<Matrix> bindPose(boneCount, ferun::core::Math::getTranslationMatrix(Vector(0, 0, 1)));
    double time = 0;
    for (auto _ : state) {
        clip.getBoneTransformations(bones, time, bindPose);
        benchmark::DoNotOptimize(bones.data());
        time = std::fmod(time + 0.0137, clip.getDuration());
    }
}
BENCHMARK(BM_AnimationSample60Bones);

// The same blend with nothing around it: two keyframes a bone, lerp and normalised lerp, one
// matrix from the quaternion, scale and translation.
void BM_BareInterpolation60Bones(benchmark::State& state)
{
    const std::vector<Animation::Keyframes> keyframes = makeBones();
    std::vector<Matrix> bones(boneCount);
    const double duration = Animation::getDuration(frameCount, 30);
    double time = 0;
    for (auto _ : state) {
        const float position = static_cast<float>((frameCount - 1) * (time / duration));
        const auto lower = static_cast<std::uint32_t>(position);
        const std::uint32_t upper = std::min(lower + 1, frameCount - 1);
        const float f = position - static_cast<float>(lower);
        for (std::uint32_t bone = 0; bone < boneCount; ++bone) {
            const Animation::Keyframe& a = keyframes[bone][lower];
            const Animation::Keyframe& b = keyframes[bone][upper];
            const Vector t = a.translation * (1 - f) + b.translation * f;
            const Vector s = a.scale * (1 - f) + b.scale * f;
            const Vector q = ferun::core::Math::interpolateQuaternions(a.rotation, b.rotation, f);
            Matrix& m = bones[bone];
            m[0] = (1 - 2 * (q.y * q.y + q.z * q.z)) * s.x;
            m[1] = 2 * (q.x * q.y + q.w * q.z) * s.y;
            m[2] = 2 * (q.x * q.z - q.w * q.y) * s.z;
            m[4] = 2 * (q.x * q.y - q.w * q.z) * s.x;
            m[5] = (1 - 2 * (q.x * q.x + q.z * q.z)) * s.y;
            m[6] = 2 * (q.y * q.z + q.w * q.x) * s.z;
            m[8] = 2 * (q.x * q.z + q.w * q.y) * s.x;
            m[9] = 2 * (q.y * q.z - q.w * q.x) * s.y;
            m[10] = (1 - 2 * (q.x * q.x + q.y * q.y)) * s.z;
            m[12] = t.x;
            m[13] = t.y;
            m[14] = t.z;
        }
        benchmark::DoNotOptimize(bones.data());
        time = std::fmod(time + 0.0137, duration);
    }
}
BENCHMARK(BM_BareInterpolation60Bones);

} // namespace
