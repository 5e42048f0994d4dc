#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/StreamedSound.h"
#include "Ferun/Audio/StreamedSource.h"
#include "Ferun/Audio/WAVReader.h"
#include "Ferun/Core/Core.h"
#include "Support/Timing.h"

#include <AL/al.h>
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using ferun::bench::secondsSince;

const std::filesystem::path theme = std::filesystem::path(BRENNIX_DATA_DIRECTORY) / "Audio/Sounds/Streamed/Music/Theme.ogg";

// The mixer's eviction step with 200 registered sources and 128 pooled OpenAL sources, beside
// a plain sort of 200 distances and the same cut.
void BM_AudioLimitSources(benchmark::State& state)
{
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ferun::audio::Audio audio;
    std::vector<std::unique_ptr<ferun::audio::CachedSource>> sources;
    std::vector<ferun::audio::Source*> registry;
    std::vector<float> distances;
    std::mt19937 random(7);
    for (int index = 0; index < 200; ++index) {
        sources.push_back(std::make_unique<ferun::audio::CachedSource>(audio.getMixer()));
        const float x = static_cast<float>(random() % 10000);
        sources.back()->setPosition({x, 0.0f, 0.0f});
        registry.push_back(sources.back().get());
        distances.push_back(x);
    }
    double ours = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        std::vector<ferun::audio::Source*> copy = registry;
        Clock::time_point start = Clock::now();
        ferun::audio::Mixer::limitSources(copy, 128);
        benchmark::DoNotOptimize(copy.data());
        ours += secondsSince(start);

        std::vector<float> sorted = distances;
        start = Clock::now();
        std::sort(sorted.begin(), sorted.end());
        sorted.resize(128);
        benchmark::DoNotOptimize(sorted.data());
        plain += secondsSince(start);
    }
    state.counters["ours_us"] = ours / static_cast<double>(state.iterations()) * 1e6;
    state.counters["sort_us"] = plain / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = ours / plain;
}
BENCHMARK(BM_AudioLimitSources);

// Decoding a 10-second mono WAV whole, beside libsndfile's own read of the same file.
void BM_AudioWAVLoad(benchmark::State& state)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "ferun_bench_tone.wav";
    {
        SF_INFO info = {};
        info.samplerate = 44100;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        std::vector<short> samples(441000);
        for (std::size_t index = 0; index < samples.size(); ++index) {
            samples[index] = static_cast<short>((index * 37) % 20000 - 10000);
        }
        sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(file);
    }
    double ours = 0.0;
    double raw = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        ferun::audio::WAVReader::Sound sound = ferun::audio::WAVReader::read(path);
        benchmark::DoNotOptimize(sound.samples.get());
        ours += secondsSince(start);

        start = Clock::now();
        SF_INFO info = {};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        auto* samples = static_cast<short*>(std::malloc(static_cast<std::size_t>(info.frames * info.channels) * 2));
        sf_readf_short(file, samples, info.frames);
        sf_close(file);
        benchmark::DoNotOptimize(samples);
        std::free(samples);
        raw += secondsSince(start);
    }
    std::filesystem::remove(path);
    state.counters["ours_ms"] = ours / static_cast<double>(state.iterations()) * 1e3;
    state.counters["sndfile_ms"] = raw / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = ours / raw;
}
BENCHMARK(BM_AudioWAVLoad);

// One 16384-frame refill of a stereo stream into its OpenAL buffer on the null device, beside a
// bare ov_read loop that decodes the same amount of the same file.
void BM_AudioStreamRefill(benchmark::State& state)
{
    // Resource names and extensions go through the game's UTF-8 locale.
    ferun::core::Core::setUTF8Locale();
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ferun::audio::Audio audio;
    audio.getMixer().initialize();
    ferun::audio::StreamedSound sound("Theme", theme);
    auto source = std::make_unique<ferun::audio::StreamedSource>(audio.getMixer());
    source->setSound(&sound);
    if (!source->isOpen()) {
        state.SkipWithError("no stream");
        return;
    }
    OggVorbis_File bare = {};
    if (ov_fopen(theme.c_str(), &bare) != 0) {
        state.SkipWithError("ov_fopen");
        return;
    }
    std::vector<char> bytes(source->getBufferSize());
    const std::uint32_t buffer = source->getBuffers().front();
    double ours = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (!source->stream(buffer)) {
            source->seek(0.0);
            source->stream(buffer);
        }
        ours += secondsSince(start);

        start = Clock::now();
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            int section = 0;
            const long result = ov_read(&bare, bytes.data() + filled, static_cast<int>(bytes.size() - filled), 0, 2, 1,
                                        &section);
            if (result <= 0) {
                ov_pcm_seek(&bare, 0);
                continue;
            }
            filled += static_cast<std::size_t>(result);
        }
        benchmark::DoNotOptimize(bytes.data());
        plain += secondsSince(start);
    }
    ov_clear(&bare);
    state.counters["ours_us"] = ours / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ov_read_us"] = plain / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = ours / plain;
}
BENCHMARK(BM_AudioStreamRefill);

// Twelve ambient streams and the music, all looping, for a number of seconds of real time at
// 60 frames a second on the null device. An underrun is an OpenAL source that ran dry (stopped)
// while its stream had not reached the end of its file.
void BM_AudioStreamUnderruns(benchmark::State& state)
{
    ferun::core::Core::setUTF8Locale();
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ferun::audio::Audio audio;
    ferun::audio::Mixer& mixer = audio.getMixer();
    mixer.initialize();
    const std::filesystem::path rain =
        std::filesystem::path(BRENNIX_DATA_DIRECTORY) / "Audio/Sounds/Streamed/Ambient/Rain.ogg";
    ferun::audio::StreamedSound rainSound("Rain", rain);
    ferun::audio::StreamedSound themeSound("Theme", theme);
    std::vector<std::unique_ptr<ferun::audio::StreamedSource>> sources;
    for (int index = 0; index < 13; ++index) {
        sources.push_back(std::make_unique<ferun::audio::StreamedSource>(mixer));
        sources.back()->setSound(index < 12 ? &rainSound : &themeSound);
        sources.back()->setLooping(true);
        sources.back()->play();
    }
    std::int64_t underruns = 0;
    std::int64_t restarts = 0;
    for (auto _ : state) {
        std::vector<double> last(sources.size(), 0.0);
        const Clock::time_point end = Clock::now() + std::chrono::seconds(state.range(0));
        Clock::time_point frame = Clock::now();
        while (Clock::now() < end) {
            frame += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(frame);
            // A stopped source is seen before the update plays it again from the beginning.
            for (std::size_t index = 0; index < sources.size(); ++index) {
                const std::int32_t id = sources[index]->getID();
                ALint playState = AL_INITIAL;
                if (id != -1) {
                    alGetSourcei(static_cast<ALuint>(id), AL_SOURCE_STATE, &playState);
                }
                if (playState == AL_STOPPED) {
                    ++restarts;
                    underruns += last[index] < sources[index]->getDuration() - 0.25 ? 1 : 0;
                }
            }
            mixer.update(1.0 / 60.0);
            for (std::size_t index = 0; index < sources.size(); ++index) {
                last[index] = sources[index]->getOffset();
            }
        }
    }
    // The reference: the restarts of streams that each play their whole file every time, so
    // that a count near it shows every stream really played through rather than stayed silent.
    double expected = 0.0;
    for (const auto& source : sources) {
        expected += std::floor(static_cast<double>(state.range(0)) / source->getDuration());
    }
    state.counters["underruns"] = static_cast<double>(underruns);
    state.counters["restarts"] = static_cast<double>(restarts);
    state.counters["expectedRestarts"] = expected * static_cast<double>(state.iterations());
}
BENCHMARK(BM_AudioStreamUnderruns)->Arg(60)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
