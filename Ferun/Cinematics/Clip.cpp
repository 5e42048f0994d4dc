#include "Ferun/Cinematics/Clip.h"

#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/ScopedTimer.h"
#include "Ferun/Core/ThreadPool.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>

namespace ferun::cinematics {

namespace {

// Slow file steps are worth a line in the log.
constexpr double slowStepSeconds = 0.1;
// A frame this much behind the clock is skipped rather than shown.
constexpr double lateFrameSeconds = 0.5;
// Decoding runs about a third of a second ahead. The bounds keep a clip that claims an
// absurd frame rate from starting thousands of decode tasks or none at all; thirty frames of
// 1080p planar GBR are about 190 MB.
constexpr std::int32_t minFramesAhead = 1;
constexpr std::int32_t maxFramesAhead = 30;

std::string errorText(int error)
{
    char text[256] = {};
    if (av_strerror(error, text, sizeof(text)) < 0) {
        std::snprintf(text, sizeof(text), "error %d", error);
    }
    return text;
}

struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

using PacketPointer = std::unique_ptr<AVPacket, PacketDeleter>;
using FramePointer = std::unique_ptr<AVFrame, FrameDeleter>;

PacketPointer allocatePacket()
{
    PacketPointer packet(av_packet_alloc());
    if (packet == nullptr) {
        FERUN_THROW("Could not allocate packet.");
    }
    return packet;
}

FramePointer allocateFrame()
{
    FramePointer frame(av_frame_alloc());
    if (frame == nullptr) {
        FERUN_THROW("Could not allocate frame.");
    }
    return frame;
}

// Accepts the first format the decoder offers: the clip must deliver planar GBR by itself,
// no conversion is asked for.
AVPixelFormat firstFormat(AVCodecContext*, const AVPixelFormat* formats) { return formats[0]; }

} // namespace

Clip::Frame::Frame(Clip& clip, AVFrame* frame, double time) : frame(frame), clip(clip), time(time) {}

Clip::Frame::~Frame() { av_frame_free(&frame); }

std::int32_t Clip::Frame::getBufferSize() const
{
    if (frame == nullptr) {
        return 0;
    }
    return av_image_get_buffer_size(static_cast<AVPixelFormat>(frame->format), frame->width, frame->height, 1);
}

std::int32_t Clip::Frame::getWidth() const { return frame != nullptr ? frame->width : 0; }

std::int32_t Clip::Frame::getHeight() const { return frame != nullptr ? frame->height : 0; }

const std::uint8_t* Clip::Frame::getPlane(std::size_t plane) const
{
    return frame != nullptr && plane < 3 ? frame->data[plane] : nullptr;
}

std::int32_t Clip::Frame::getLineSize(std::size_t plane) const
{
    return frame != nullptr && plane < 3 ? frame->linesize[plane] : 0;
}

Clip::Subtitle::Subtitle(Clip& clip, const AVSubtitle& subtitle, double base)
    : clip(clip), end(base + subtitle.end_display_time / 1000.0), start(base + subtitle.start_display_time / 1000.0)
{
    for (unsigned index = 0; index < subtitle.num_rects; ++index) {
        const AVSubtitleRect* rectangle = subtitle.rects[index];
        if (rectangle->type != SUBTITLE_ASS) {
            FERUN_THROW("Unsupported subtitle type: " + std::to_string(rectangle->type) + ".");
        }
        if (rectangle->ass != nullptr) {
            text += readEventText(rectangle->ass);
        }
    }
}

Clip::Subtitle::Subtitle(Clip& clip, std::string text, double start, double end)
    : clip(clip), text(std::move(text)), end(end), start(start)
{
}

std::string Clip::Subtitle::readEventText(const std::string& line)
{
    static constexpr std::string_view marker = "Dialogue:";
    std::string_view rest = line;
    // The whole event line: marker with layer, start, end, style, name, three margins, effect.
    // The decoder's own form: read order, layer, style, name, three margins, effect.
    const std::size_t skippedFields = rest.substr(0, marker.size()) == marker ? 9 : 8;
    for (std::size_t field = 0; field < skippedFields; ++field) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            return {};
        }
        rest.remove_prefix(comma + 1);
    }
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) {
        rest.remove_suffix(1);
    }
    std::string text;
    text.reserve(rest.size());
    for (std::size_t index = 0; index < rest.size(); ++index) {
        if (rest[index] == '\\' && index + 1 < rest.size() && rest[index + 1] == 'N') {
            text += "<br/>";
            ++index;
        } else {
            text += rest[index];
        }
    }
    return text;
}

Clip::Clip(const std::string& name, const std::filesystem::path& path, core::ThreadPool& pool)
    : Resource(name, path), decoderThreads(core::CPU::getHardwareConcurrency()), pool(pool)
{
}

Clip::~Clip()
{
    // The pool has been stopped and joined: no task of this clip runs any more.
    std::lock_guard lock(mutex);
    closeSubtitleLocked();
    closeVideoLocked();
}

bool Clip::enqueue(Task task)
{
    if (abandoned) {
        return false;
    }
    pool.enqueue([this, task] { run(task); });
    return true;
}

void Clip::abandonTasks() { abandoned = true; }

void Clip::run(Task task)
{
    try {
        (this->*task)();
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING("Clip \"" + name + "\" failed: " + exception.what());
        std::lock_guard lock(mutex);
        closeSubtitleLocked();
        closeVideoLocked();
        failed = true;
        playing = false;
    }
    if (task == &Clip::doOpen) {
        std::lock_guard lock(mutex);
        --pendingOpens;
    }
}

void Clip::open()
{
    std::lock_guard lock(mutex);
    // The worker counts the open done under this lock, so never before it is counted here.
    if (enqueue(&Clip::doOpen)) {
        ++pendingOpens;
    }
}

void Clip::close() { enqueue(&Clip::doClose); }

void Clip::setSubtitleFile(const std::filesystem::path& file)
{
    std::lock_guard lock(mutex);
    subtitleFile = file;
    enqueue(&Clip::doOpenSubtitle);
}

std::filesystem::path Clip::getSubtitleFile()
{
    std::lock_guard lock(mutex);
    return subtitleFile;
}

void Clip::play()
{
    std::lock_guard lock(mutex);
    playing = true;
}

void Clip::stop()
{
    std::lock_guard lock(mutex);
    stopLocked();
}

bool Clip::isPlaying()
{
    std::lock_guard lock(mutex);
    return playing;
}

void Clip::setLooping(bool value)
{
    std::lock_guard lock(mutex);
    looping = value;
}

double Clip::getTime()
{
    std::lock_guard lock(mutex);
    return clock;
}

double Clip::getDuration()
{
    std::lock_guard lock(mutex);
    return duration;
}

std::int32_t Clip::getFrameRate()
{
    std::lock_guard lock(mutex);
    return frameRate;
}

std::int32_t Clip::getFramesAhead()
{
    std::lock_guard lock(mutex);
    return framesAhead;
}

std::int32_t Clip::getQueuedFramesCount()
{
    std::lock_guard lock(mutex);
    return static_cast<std::int32_t>(frameQueue.size());
}

ferun::core::Vector Clip::getSize()
{
    std::lock_guard lock(mutex);
    return size;
}

bool Clip::isFailed()
{
    std::lock_guard lock(mutex);
    return failed;
}

std::uint64_t Clip::getDroppedFramesCount()
{
    std::lock_guard lock(mutex);
    return droppedFrames;
}

void Clip::update(double timeStep)
{
    core::ScopedTimer timer("Clip::update", slowStepSeconds);
    std::lock_guard lock(mutex);
    if (!playing) {
        return;
    }
    subtitleChanged = false;
    frameChanged = false;
    // Until the worker has opened the file the clip has neither frames nor a duration: the
    // clock waits for it rather than running out at once.
    if (pendingOpens != 0) {
        return;
    }
    clock += timeStep;
    if (!frameQueue.empty()) {
        if (nextSubtitle != nullptr && clock >= nextSubtitle->getStart()) {
            currentSubtitle = std::move(nextSubtitle);
            subtitleChanged = true;
            enqueue(&Clip::streamSubtitle);
        }
        if (currentSubtitle != nullptr && clock >= currentSubtitle->getEnd()) {
            currentSubtitle.reset();
            subtitleChanged = true;
        }
        presentFrameLocked();
    } else if (clock >= duration) {
        if (looping) {
            clock = 0;
            seekLocked(0);
        } else {
            stopLocked();
        }
    }
}

void Clip::seek(double position)
{
    std::lock_guard lock(mutex);
    seekLocked(position);
}

void Clip::presentFrameLocked()
{
    if (frameQueue.front()->getTime() > clock) {
        return;
    }
    // Every frame shown or skipped makes room for exactly one more decoded ahead.
    while (clock > frameQueue.front()->getTime() + lateFrameSeconds) {
        frameQueue.pop_front();
        ++droppedFrames;
        enqueue(&Clip::streamVideo);
        if (frameQueue.empty()) {
            return;
        }
    }
    currentFrame = std::move(frameQueue.front());
    frameQueue.pop_front();
    frameChanged = true;
    enqueue(&Clip::streamVideo);
}

void Clip::dropPlaybackLocked()
{
    currentSubtitle.reset();
    nextSubtitle.reset();
    subtitleChanged = true;
    currentFrame.reset();
    frameChanged = true;
    frameQueue.clear();
}

void Clip::seekLocked(double position)
{
    seekTarget = position > duration ? 0 : std::max(position, 0.0);
    dropPlaybackLocked();
    enqueue(&Clip::seekStreams);
}

void Clip::stopLocked()
{
    clock = 0;
    dropPlaybackLocked();
    playing = false;
    seekTarget = 0;
    enqueue(&Clip::seekStreams);
}

void Clip::closeVideoLocked()
{
    if (videoInput == nullptr) {
        return;
    }
    avcodec_free_context(&videoCodecContext);
    avformat_close_input(&videoInput);
    videoStream = nullptr;
    videoDecoder = nullptr;
    duration = 0;
    frameRate = 0;
    size = ferun::core::Vector(0, 0, 0, 1);
    seekTarget = -1;
    clock = 0;
    dropPlaybackLocked();
}

void Clip::closeSubtitleLocked()
{
    currentSubtitle.reset();
    nextSubtitle.reset();
    subtitleChanged = true;
    avcodec_free_context(&subtitleCodecContext);
    avformat_close_input(&subtitleInput);
    subtitleStream = nullptr;
    subtitleDecoder = nullptr;
}

void Clip::doOpen()
{
    core::ScopedTimer timer("Clip::doOpen", slowStepSeconds);
    {
        std::lock_guard lock(mutex);
        closeVideoLocked();
        failed = false;
        videoEnded = false;
        videoDraining = false;
    }
    core::logger.log("Opening \"" + getPath().string() + "\".");
    // The input and the codec context belong to this worker alone; the mutex guards only what
    // update reads.
    AVFormatContext* input = nullptr;
    int result = avformat_open_input(&input, getPath().c_str(), nullptr, nullptr);
    if (result < 0) {
        FERUN_THROW("Could not open file: " + errorText(result));
    }
    {
        std::lock_guard lock(mutex);
        videoInput = input;
    }
    // Kept to the microsecond: cut to whole seconds, a clip whose decoding falls behind near
    // its end would stop before its last frames.
    double seconds = videoInput->duration > 0 ? static_cast<double>(videoInput->duration) / AV_TIME_BASE : 0.0;
    if (avformat_find_stream_info(videoInput, nullptr) < 0) {
        FERUN_THROW("Could not find stream information.");
    }
    AVStream* stream = nullptr;
    for (unsigned index = 0; index < videoInput->nb_streams; ++index) {
        if (videoInput->streams[index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            stream = videoInput->streams[index];
            break;
        }
    }
    if (stream == nullptr) {
        FERUN_THROW("Could not find a video stream.");
    }
    // The rates are fractions from the file: a zero or negative denominator is refused before
    // anything divides by it.
    if (stream->time_base.num <= 0 || stream->time_base.den <= 0 || stream->avg_frame_rate.den <= 0) {
        FERUN_THROW("Invalid frame rate.");
    }
    const double streamSeconds = av_q2d(stream->time_base) * static_cast<double>(stream->duration);
    if (stream->duration != AV_NOPTS_VALUE && streamSeconds > 0) {
        seconds = streamSeconds;
    }
    const AVRational averageRate = stream->avg_frame_rate;
    const std::int32_t rate = averageRate.num > 0 ? averageRate.num / averageRate.den : 0;

    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (decoder == nullptr) {
        FERUN_THROW("Unsupported codec: " + std::to_string(stream->codecpar->codec_id) + ".");
    }
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(decoder->id);
    const char* decoderName = descriptor != nullptr ? descriptor->name : decoder->name;
    core::logger.log("\"" + getPath().string() + "\" decoder: " + decoderName);
    videoCodecContext = avcodec_alloc_context3(decoder);
    if (videoCodecContext == nullptr) {
        FERUN_THROW("Could not allocate codec context.");
    }
    if (avcodec_parameters_to_context(videoCodecContext, stream->codecpar) < 0) {
        FERUN_THROW("Could not fill codec context parameters.");
    }
    videoCodecContext->thread_count = static_cast<int>(decoderThreads);
    videoCodecContext->get_format = firstFormat;
    if (avcodec_open2(videoCodecContext, decoder, nullptr) < 0) {
        FERUN_THROW("Could not open codec.");
    }
    if (videoCodecContext->pix_fmt != AV_PIX_FMT_GBRP) {
        FERUN_THROW("Unsupported pixel format " + std::to_string(videoCodecContext->pix_fmt) +
                    ". Planar GBRP (AV_PIX_FMT_GBRP) required.");
    }
    videoDecoder = decoder;
    videoStream = stream;
    nextFrameTime = 0;

    std::lock_guard lock(mutex);
    duration = seconds;
    frameRate = rate;
    if (framesAhead == -1) {
        framesAhead = std::clamp(rate / 3, minFramesAhead, maxFramesAhead);
    }
    size = ferun::core::Vector(static_cast<float>(videoCodecContext->width),
                               static_cast<float>(videoCodecContext->height), 0, 1);
    for (std::int32_t task = 0; task < framesAhead; ++task) {
        enqueue(&Clip::streamVideo);
    }
}

void Clip::doClose()
{
    std::lock_guard lock(mutex);
    closeVideoLocked();
}

void Clip::streamVideo()
{
    if (videoInput == nullptr || videoEnded) {
        return;
    }
    {
        std::lock_guard lock(mutex);
        if (static_cast<std::int32_t>(frameQueue.size()) >= framesAhead || seekTarget >= 0) {
            return;
        }
    }
    const double timeBase = av_q2d(videoStream->time_base);
    PacketPointer packet = allocatePacket();
    FramePointer frame = allocateFrame();
    bool received = false;
    while (!received) {
        if (!videoDraining) {
            if (av_read_frame(videoInput, packet.get()) < 0) {
                // A decoder on several threads holds as many frames as it has threads: at the
                // end of the input they are drained, else a clip's last frames (a short clip's
                // every frame) would never show.
                videoDraining = true;
                avcodec_send_packet(videoCodecContext, nullptr);
            } else if (packet->stream_index != videoStream->index) {
                av_packet_unref(packet.get());
                continue;
            } else {
                const int sent = avcodec_send_packet(videoCodecContext, packet.get());
                av_packet_unref(packet.get());
                if (sent < 0) {
                    FERUN_THROW("Could not send packet to decoder.");
                }
            }
        }
        for (;;) {
            const int result = avcodec_receive_frame(videoCodecContext, frame.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
                break;
            }
            if (result < 0) {
                FERUN_LOG_WARNING("Could not receive decoded frame.");
                break;
            }
            received = true;
            // A frame without a time stamp follows the one before it.
            const std::int64_t stamp = frame->best_effort_timestamp;
            const double time = stamp != AV_NOPTS_VALUE ? timeBase * static_cast<double>(stamp) : nextFrameTime;
            nextFrameTime = time + (frameRate > 0 ? 1.0 / frameRate : 0.0);
            FramePointer kept;
            if (frame->format == AV_PIX_FMT_GBRP) {
                kept = allocateFrame();
                av_frame_move_ref(kept.get(), frame.get());
            } else {
                av_frame_unref(frame.get());
            }
            auto record = std::make_unique<Frame>(*this, kept.release(), time);
            std::lock_guard lock(mutex);
            if (seekTarget < 0) {
                frameQueue.push_back(std::move(record));
            }
        }
        if (videoDraining && !received) {
            videoEnded = true;
            return;
        }
    }
}

void Clip::seekStreams()
{
    double target = 0;
    {
        std::lock_guard lock(mutex);
        const bool pending = seekTarget >= 0;
        target = seekTarget;
        seekTarget = -1;
        if (!pending || videoInput == nullptr) {
            return;
        }
    }
    if (subtitleCodecContext != nullptr) {
        avcodec_flush_buffers(subtitleCodecContext);
    }
    // Frames the decoder still holds belong before the seek.
    if (avcodec_send_packet(videoCodecContext, nullptr) >= 0) {
        FramePointer frame = allocateFrame();
        while (avcodec_receive_frame(videoCodecContext, frame.get()) >= 0) {
            av_frame_unref(frame.get());
        }
    }
    avcodec_flush_buffers(videoCodecContext);
    videoDraining = false;
    char seconds[64];
    std::snprintf(seconds, sizeof(seconds), "%.6f", target);
    const auto stampOf = [target](const AVStream& stream) {
        return static_cast<std::int64_t>(target / av_q2d(stream.time_base));
    };
    if (av_seek_frame(videoInput, videoStream->index, stampOf(*videoStream), 0) < 0) {
        FERUN_LOG_WARNING(std::string("Could not seek to ") + seconds + " s.");
    } else {
        videoEnded = false;
        nextFrameTime = target;
        std::lock_guard lock(mutex);
        for (std::int32_t task = 0; task < framesAhead; ++task) {
            enqueue(&Clip::streamVideo);
        }
    }
    if (subtitleInput != nullptr) {
        if (av_seek_frame(subtitleInput, subtitleStream->index, stampOf(*subtitleStream), 0) < 0) {
            FERUN_LOG_WARNING(std::string("Could not seek to ") + seconds + " s.");
        } else {
            subtitlesEnded = false;
            enqueue(&Clip::streamSubtitle);
        }
    }
}

void Clip::doOpenSubtitle()
{
    std::filesystem::path file;
    {
        std::lock_guard lock(mutex);
        closeSubtitleLocked();
        file = subtitleFile;
    }
    if (file.empty()) {
        return;
    }
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, file.c_str(), nullptr, nullptr) < 0) {
        FERUN_THROW("Could not open file.");
    }
    subtitleInput = input;
    if (avformat_find_stream_info(subtitleInput, nullptr) < 0) {
        FERUN_THROW("Could not find stream information.");
    }
    AVStream* stream = nullptr;
    for (unsigned index = 0; index < subtitleInput->nb_streams; ++index) {
        if (subtitleInput->streams[index]->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE) {
            stream = subtitleInput->streams[index];
            break;
        }
    }
    if (stream == nullptr) {
        FERUN_THROW("Could not find a subtitle stream.");
    }
    if (stream->time_base.den == 0) {
        FERUN_THROW("Invalid time base.");
    }
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (decoder == nullptr) {
        FERUN_THROW("Unsupported codec: " + std::to_string(stream->codecpar->codec_id) + ".");
    }
    core::logger.log("\"" + file.string() + "\" decoder: " + avcodec_get_name(stream->codecpar->codec_id));
    subtitleCodecContext = avcodec_alloc_context3(decoder);
    if (subtitleCodecContext == nullptr) {
        FERUN_THROW("Could not allocate codec context.");
    }
    if (avcodec_parameters_to_context(subtitleCodecContext, stream->codecpar) < 0 ||
        avcodec_open2(subtitleCodecContext, decoder, nullptr) < 0) {
        FERUN_THROW("Could not open codec.");
    }
    subtitleDecoder = decoder;
    subtitleStream = stream;
    subtitlesEnded = false;
    enqueue(&Clip::streamSubtitle);
}

void Clip::streamSubtitle()
{
    core::ScopedTimer timer("Clip::streamSubtitle", slowStepSeconds);
    if (subtitleInput == nullptr || subtitlesEnded) {
        return;
    }
    {
        std::lock_guard lock(mutex);
        if (nextSubtitle != nullptr || seekTarget >= 0) {
            return;
        }
    }
    PacketPointer packet = allocatePacket();
    for (;;) {
        if (av_read_frame(subtitleInput, packet.get()) < 0) {
            subtitlesEnded = true;
            return;
        }
        if (packet->stream_index == subtitleStream->index) {
            break;
        }
        av_packet_unref(packet.get());
    }
    AVSubtitle decoded = {};
    int gotSubtitle = 0;
    const int result = avcodec_decode_subtitle2(subtitleCodecContext, &decoded, &gotSubtitle, packet.get());
    if (result < 0 || gotSubtitle == 0) {
        if (gotSubtitle != 0) {
            avsubtitle_free(&decoded);
        }
        FERUN_LOG_WARNING("Could not decode subtitle.");
        return;
    }
    struct Freer {
        AVSubtitle& subtitle;
        ~Freer() { avsubtitle_free(&subtitle); }
    } freer{decoded};
    const double timeBase = av_q2d(subtitleStream->time_base);
    double base = 0;
    if (decoded.pts != AV_NOPTS_VALUE) {
        // The decoder counts in its own microseconds when it knows the packets' time base.
        base = static_cast<double>(decoded.pts) / AV_TIME_BASE;
    } else if (packet->pts != AV_NOPTS_VALUE) {
        base = timeBase * static_cast<double>(packet->pts);
    }
    if (decoded.end_display_time == 0 && packet->duration > 0) {
        decoded.end_display_time = static_cast<std::uint32_t>(
            std::min(timeBase * static_cast<double>(packet->duration) * 1000.0, 4294967295.0));
    }
    auto subtitle = std::make_unique<Subtitle>(*this, decoded, base);
    std::lock_guard lock(mutex);
    nextSubtitle = std::move(subtitle);
}

} // namespace ferun::cinematics
