// GPU resources on the software Vulkan driver under a virtual X server, each beside its bare
// reference in the same run:
// - a 2048x2048 RGBA texture built from its pixels beside a memcpy of the same 16 MiB;
// - a draw's uniform buffer taken from its pool and filled (acquire + update) beside a plain
//   copy of the record;
// - one eviction step among 10,000 textures (walk, sort by last use, release the oldest)
//   beside sorting 10,000 stamps; and the per-frame check while under the budget.
#include "Ferun/Video/DefaultUniforms.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBufferManager.h"

#include "Support/BenchVideo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

namespace {

using ferun::bench::getVideo;
using ferun::core::Vector;
using ferun::video::Texture;
using ferun::video::TextureFormat;

constexpr std::uint32_t side = 2048;
constexpr std::size_t textureBytes = std::size_t(side) * side * 4;

void BM_TextureUpload2048(benchmark::State& state)
{
    ferun::video::Video& video = getVideo().get();
    Texture texture(video, "Upload", Vector(side, side), TextureFormat::R8G8B8A8Unorm,
                    std::vector<std::uint8_t>(textureBytes, 0x5A));
    for (auto _ : state) {
        texture.build();
        state.PauseTiming();
        texture.release();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * textureBytes));
}
BENCHMARK(BM_TextureUpload2048)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextureUploadReferenceMemcpy(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes(textureBytes, 0x5A);
    std::vector<std::uint8_t> target(textureBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), textureBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * textureBytes));
}
BENCHMARK(BM_TextureUploadReferenceMemcpy)->Unit(benchmark::kMillisecond);

// A frame of 256 draws of one shape; the slot flips every frame, as the frame cycle does.
constexpr int drawsPerFrame = 256;

void BM_UniformAcquireUpdate(benchmark::State& state)
{
    ferun::video::UniformBufferManager& manager = getVideo().get().getUniformBufferManager();
    ferun::video::UniformBufferPool& pool = manager.getPool<ferun::video::DefaultUniforms>();
    ferun::video::DefaultUniforms uniforms;
    std::uint32_t frame = 0;
    for (auto _ : state) {
        for (int draw = 0; draw < drawsPerFrame; ++draw) {
            uniforms.color.x = static_cast<float>(draw);
            pool.acquire().update(uniforms);
        }
        manager.setFrameIndex(frame ^= 1);
    }
    state.SetItemsProcessed(state.iterations() * drawsPerFrame);
}
BENCHMARK(BM_UniformAcquireUpdate);

void BM_UniformReferenceRecordCopy(benchmark::State& state)
{
    ferun::video::DefaultUniforms uniforms;
    std::vector<ferun::video::DefaultUniforms> targets(drawsPerFrame);
    for (auto _ : state) {
        for (int draw = 0; draw < drawsPerFrame; ++draw) {
            uniforms.color.x = static_cast<float>(draw);
            std::memcpy(&targets[static_cast<std::size_t>(draw)], &uniforms, sizeof(uniforms));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * drawsPerFrame);
}
BENCHMARK(BM_UniformReferenceRecordCopy);

constexpr int textureCount = 10000;

// 10,000 small textures in the manager, built once, stamped with frames 1 to 10,000 in a
// shuffled order.
std::vector<Texture*>& evictionTextures()
{
    static std::vector<Texture*> textures = [] {
        ferun::video::Video& video = getVideo().get();
        std::vector<Texture*> made;
        std::mt19937 random(7);
        std::vector<std::uint64_t> stamps(textureCount);
        std::iota(stamps.begin(), stamps.end(), 1);
        std::shuffle(stamps.begin(), stamps.end(), random);
        for (int index = 0; index < textureCount; ++index) {
            Texture* texture = video.getTextureManager().add(std::make_unique<Texture>(
                video, "Evictable" + std::to_string(index), Vector(4, 4), TextureFormat::R8G8B8A8Unorm,
                std::vector<std::uint8_t>(64, 1)));
            texture->build();
            texture->setLastUsedFrame(stamps[static_cast<std::size_t>(index)]);
            made.push_back(texture);
        }
        while (video.getRenderer().getFrameNumber() < textureCount + 10) {
            video.getRenderer().advanceToNextFrame();
        }
        return made;
    }();
    return textures;
}

void BM_EvictOneAmong10000Textures(benchmark::State& state)
{
    std::vector<Texture*>& textures = evictionTextures();
    ferun::video::MemoryBudget& budget = getVideo().get().getMemoryBudget();
    for (auto _ : state) {
        // The low mark is reached after the first release: one walk, one sort, one release.
        budget.evict(0, UINT64_MAX);
        state.PauseTiming();
        for (Texture* texture : textures) {
            if (!texture->isBuilt()) {
                texture->build();
            }
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EvictOneAmong10000Textures)->Unit(benchmark::kMicrosecond);

void BM_EvictReferenceSort10000Stamps(benchmark::State& state)
{
    std::vector<Texture*>& textures = evictionTextures();
    std::vector<std::pair<std::uint64_t, Texture*>> stamps;
    for (auto _ : state) {
        stamps.clear();
        for (Texture* texture : textures) {
            stamps.emplace_back(texture->getLastUsedFrame(), texture);
        }
        std::sort(stamps.begin(), stamps.end());
        benchmark::DoNotOptimize(stamps.data());
    }
}
BENCHMARK(BM_EvictReferenceSort10000Stamps)->Unit(benchmark::kMicrosecond);

// What every frame pays while usage is under the high mark.
void BM_EvictUnderTheBudget(benchmark::State& state)
{
    evictionTextures();
    ferun::video::MemoryBudget& budget = getVideo().get().getMemoryBudget();
    for (auto _ : state) {
        budget.evict(UINT64_MAX, 0);
    }
}
BENCHMARK(BM_EvictUnderTheBudget);

} // namespace
