#include "Ferun/Cinematics/Clip.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/ThreadPool.h"
#include "Ferun/Video/Resource.h"
#include "Ferun/Video/Texture.h"

#include "Support/BenchVideo.h"
#include "Support/Timing.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using ferun::bench::secondsSince;

// Two seconds of the ffmpeg program's test pattern at 1080p and 30 frames a second, in planar
// GBR as the game's clips are; made once per run.
const std::filesystem::path& getClipFile()
{
    static const std::filesystem::path file = [] {
        char folder[] = "/tmp/ferun_bench_clip_XXXXXX";
        const std::filesystem::path path = std::filesystem::path(::mkdtemp(folder)) / "Pattern.mkv";
        const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=1920x1080:rate=30:duration=2 "
                                    "-pix_fmt gbrp -c:v utvideo '" + path.string() + "'";
        if (std::system(command.c_str()) != 0) {
            std::abort();
        }
        return path;
    }();
    return file;
}

// One frame of the clip as the component does it: decoded ahead on the cinematics worker,
// presented by update, its three planes uploaded into one-channel textures. Beside it, the bare
// FFmpeg loop that reads and decodes the same clip frame by frame on the calling thread (with
// the same decoder threads).
void BM_ClipDecodeAndUpload(benchmark::State& state)
{
    static const bool locale = (ferun::core::Core::setUTF8Locale(), true);
    static_cast<void>(locale);
    ferun::video::Video& video = ferun::bench::getVideo().get();
    std::vector<std::unique_ptr<ferun::video::Texture>> planes;
    for (int plane = 0; plane < 3; ++plane) {
        planes.push_back(std::make_unique<ferun::video::Texture>(video, "Plane" + std::to_string(plane),
                                                                 ferun::core::Vector(1920, 1080, 0, 1),
                                                                 ferun::video::TextureFormat::R8Unorm));
    }
    auto pool = std::make_unique<ferun::core::ThreadPool>(1);
    ferun::cinematics::Clip clip("Pattern", getClipFile(), *pool);
    clip.setLooping(true);
    clip.open();
    clip.play();
    std::vector<std::uint8_t> packed;
    double ours = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // Waits for the worker as a slow machine would show the frame late, never skips one.
        do {
            // At the end of the clip an update with nothing queued starts it again.
            while (clip.getQueuedFramesCount() == 0 && clip.getTime() + 1.0 / 30 < clip.getDuration()) {
                std::this_thread::yield();
            }
            clip.update(1.0 / 30);
        } while (!clip.isFrameChanged() || clip.getCurrentFrame() == nullptr);
        const ferun::cinematics::Clip::Frame& frame = *clip.getCurrentFrame();
        const int order[3] = {2, 0, 1};
        for (int index = 0; index < 3; ++index) {
            const std::uint8_t* data = frame.getPlane(static_cast<std::size_t>(order[index]));
            const std::int32_t lineSize = frame.getLineSize(static_cast<std::size_t>(order[index]));
            if (lineSize != 1920) {
                packed.resize(1920u * 1080u);
                for (std::size_t row = 0; row < 1080; ++row) {
                    std::memcpy(packed.data() + row * 1920, data + row * static_cast<std::size_t>(lineSize), 1920);
                }
                data = packed.data();
            }
            ferun::video::Resource::record(video, [&](ferun::video::CommandBuffer& commandBuffer) {
                planes[static_cast<std::size_t>(index)]->buildFromPixels(commandBuffer, data, 1920u * 1080u);
            });
        }
        ours += secondsSince(start);
        ++frames;
    }
    // The worker goes before the clip it works on.
    clip.abandonTasks();
    pool.reset();

    // The bare loop over the same file.
    AVFormatContext* input = nullptr;
    avformat_open_input(&input, getClipFile().c_str(), nullptr, nullptr);
    avformat_find_stream_info(input, nullptr);
    const AVCodec* decoder = avcodec_find_decoder(input->streams[0]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(context, input->streams[0]->codecpar);
    context->thread_count = static_cast<int>(std::thread::hardware_concurrency());
    avcodec_open2(context, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* decoded = av_frame_alloc();
    std::int64_t bareFrames = 0;
    const Clock::time_point bareStart = Clock::now();
    while (bareFrames < frames) {
        if (av_read_frame(input, packet) < 0) {
            avcodec_send_packet(context, nullptr);
            while (avcodec_receive_frame(context, decoded) >= 0) {
                ++bareFrames;
            }
            avcodec_flush_buffers(context);
            av_seek_frame(input, 0, 0, AVSEEK_FLAG_BACKWARD);
            continue;
        }
        avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        while (avcodec_receive_frame(context, decoded) >= 0) {
            ++bareFrames;
        }
    }
    const double bare = secondsSince(bareStart);
    av_frame_free(&decoded);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&input);

    state.counters["ours_ms_per_frame"] = frames > 0 ? ours * 1000 / static_cast<double>(frames) : 0;
    state.counters["bare_decode_ms_per_frame"] = bareFrames > 0 ? bare * 1000 / static_cast<double>(bareFrames) : 0;
    state.counters["ratio"] = bare > 0 && frames > 0 ? (ours / static_cast<double>(frames)) /
                                                          (bare / static_cast<double>(bareFrames))
                                                    : 0;
}
BENCHMARK(BM_ClipDecodeAndUpload)->Unit(benchmark::kMillisecond)->Iterations(60);

// The clip played in real time, looping, as the main loop drives it at 60 frames a second: the
// frames it skips because the worker fell more than half a second behind, per minute of play.
void BM_ClipDroppedFramesPerMinute(benchmark::State& state)
{
    static const bool locale = (ferun::core::Core::setUTF8Locale(), true);
    static_cast<void>(locale);
    for (auto _ : state) {
        auto pool = std::make_unique<ferun::core::ThreadPool>(1);
        ferun::cinematics::Clip clip("Pattern", getClipFile(), *pool);
        clip.setLooping(true);
        clip.open();
        while (clip.getQueuedFramesCount() < clip.getFramesAhead() || clip.getFramesAhead() <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        clip.play();
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        std::int64_t shown = 0;
        while (secondsSince(start) < 10) {
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
            const Clock::time_point now = Clock::now();
            clip.update(std::chrono::duration<double>(now - last).count());
            last = now;
            shown += clip.isFrameChanged() && clip.getCurrentFrame() != nullptr ? 1 : 0;
        }
        const double minutes = secondsSince(start) / 60;
        state.counters["dropped_per_minute"] = static_cast<double>(clip.getDroppedFramesCount()) / minutes;
        state.counters["shown_per_minute"] = static_cast<double>(shown) / minutes;
        clip.abandonTasks();
        pool.reset();
    }
}
BENCHMARK(BM_ClipDroppedFramesPerMinute)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
