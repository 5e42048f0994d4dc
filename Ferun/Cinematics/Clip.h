#pragma once

#include "Ferun/Core/Resource.h"
#include "Ferun/Core/Vector.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

// The decoder's types stay out of every header that includes this one.
struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;
struct AVSubtitle;

namespace ferun::core {
class ThreadPool;
}

namespace ferun::cinematics {

// A video clip (".mkv", planar GBR) with optional subtitles from a file of their own. Every
// file operation runs as a task on the cinematics pool's one worker, so opening, decoding,
// seeking and closing one clip never overlap; the main thread drives the clock with update and
// reads the frame and subtitle that are due. Clip files are hostile input: a task that fails
// logs why, closes the clip and marks it failed, and the program goes on.
class Clip : public core::Resource {
public:
    // One decoded picture; its image is kept only in planar GBR (planes G, B, R).
    class Frame {
    public:
        Frame(Clip& clip, AVFrame* frame, double time);
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;
        ~Frame();

        // Bytes of the whole image at alignment 1; 0 without an image.
        std::int32_t getBufferSize() const;
        bool hasImage() const { return frame != nullptr; }
        std::int32_t getWidth() const;
        std::int32_t getHeight() const;
        // Plane 0 is green, 1 blue, 2 red. Rows of a plane lie the line size apart, which the
        // decoder may pad beyond the width.
        const std::uint8_t* getPlane(std::size_t plane) const;
        std::int32_t getLineSize(std::size_t plane) const;
        double getTime() const { return time; }

    private:
        AVFrame* frame;
        Clip& clip;
        double time;
    };

    // A subtitle cue on the clip's clock; its text breaks lines with "<br/>".
    class Subtitle {
    public:
        // Reads every text rectangle of a decoded subtitle; base is the seconds its display
        // times count from.
        Subtitle(Clip& clip, const AVSubtitle& subtitle, double base);
        Subtitle(Clip& clip, std::string text, double start, double end);

        // The text of one ASS event line as the decoder gives it. Decoders write either a whole
        // event line ("Dialogue: layer,start,end,style,name,margins,effect,text" with a line
        // end) or, without the marker and the timings, "readOrder,layer,style,name,margins,
        // effect,text"; the form is told by the marker. Commas inside the text stay, the ASS
        // hard break "\N" becomes "<br/>". A line with too few fields has no text.
        static std::string readEventText(const std::string& line);

        const std::string& getText() const { return text; }
        double getStart() const { return start; }
        double getEnd() const { return end; }

    private:
        Clip& clip;
        std::string text;
        double end = 0;
        double start = 0;
    };

    Clip(const std::string& name, const std::filesystem::path& path, core::ThreadPool& pool);
    ~Clip() override;

    // Queue the file work on the cinematics pool.
    void open();
    void close();
    // An empty path only closes the subtitles.
    void setSubtitleFile(const std::filesystem::path& file);
    std::filesystem::path getSubtitleFile();
    void play();
    // Stops and rewinds: the next play starts from the beginning.
    void stop();
    bool isPlaying();
    void setLooping(bool value);
    // Advances the clock while playing, shows the frame that is due, drops frames more than half
    // a second late, moves the subtitles and loops or rewinds at the end.
    void update(double timeStep);
    // Moves playback to a position in seconds (beyond the end: the start).
    void seek(double position);

    double getTime();
    double getDuration();
    std::int32_t getFrameRate();
    std::int32_t getFramesAhead();
    std::int32_t getQueuedFramesCount();
    ferun::core::Vector getSize();
    // Set when a task on this clip failed; cleared by the next open.
    bool isFailed();
    // Frames skipped because they came too late, since the clip was made.
    std::uint64_t getDroppedFramesCount();

    // The pool is shutting down: tasks still queued run, but none queues another.
    void abandonTasks();

    // Read on the main thread right after update.
    const Frame* getCurrentFrame() const { return currentFrame.get(); }
    bool isFrameChanged() const { return frameChanged; }
    const Subtitle* getCurrentSubtitle() const { return currentSubtitle.get(); }
    bool isSubtitleChanged() const { return subtitleChanged; }

private:
    using Task = void (Clip::*)();

    // Runs a task of this clip on the worker, turning its failure into a closed, failed clip.
    void run(Task task);
    // False once the tasks are abandoned: nothing was queued.
    bool enqueue(Task task);
    void doOpen();
    void doClose();
    void doOpenSubtitle();
    void seekStreams();
    void streamVideo();
    void streamSubtitle();
    // The bookkeeping parts of the tasks and of update, called under the clip mutex.
    void closeVideoLocked();
    void closeSubtitleLocked();
    void dropPlaybackLocked();
    void seekLocked(double position);
    void stopLocked();
    void presentFrameLocked();

    std::uint32_t decoderThreads;
    double duration = 0;
    bool videoEnded = false;
    // The input has ended and the decoder gives out the frames it still holds.
    bool videoDraining = false;
    core::ThreadPool& pool;
    std::unique_ptr<Frame> currentFrame;
    bool frameChanged = false;
    std::deque<std::unique_ptr<Frame>> frameQueue;
    std::int32_t frameRate = 0;
    std::int32_t framesAhead = -1;
    std::mutex mutex;
    bool playing = false;
    bool looping = false;
    double seekTarget = -1;
    ferun::core::Vector size{0, 0, 0, 1};
    std::unique_ptr<Subtitle> currentSubtitle;
    bool subtitleChanged = false;
    const AVCodec* subtitleDecoder = nullptr;
    AVCodecContext* subtitleCodecContext = nullptr;
    bool subtitlesEnded = false;
    std::filesystem::path subtitleFile;
    AVFormatContext* subtitleInput = nullptr;
    std::unique_ptr<Subtitle> nextSubtitle;
    AVStream* subtitleStream = nullptr;
    double clock = 0;
    const AVCodec* videoDecoder = nullptr;
    AVCodecContext* videoCodecContext = nullptr;
    AVFormatContext* videoInput = nullptr;
    AVStream* videoStream = nullptr;
    bool failed = false;
    // The opens queued and not yet done (opened or failed). A count, not a flag: a clip opened
    // again before its last open ran (closed and opened for the next showing) waits for the last
    // one, and the first one's end does not let its clock run on a file about to be closed.
    std::uint32_t pendingOpens = 0;
    std::uint64_t droppedFrames = 0;
    // The time given to a decoded frame that carries none; the worker's own.
    double nextFrameTime = 0;
    std::atomic<bool> abandoned = false;
};

} // namespace ferun::cinematics
