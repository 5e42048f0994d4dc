#include "Ferun/Audio/WAVReader.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/SystemErrorInterpreter.h"

#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace ferun::audio {

namespace limits = core::limits;

namespace {

struct CloseFile {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using File = std::unique_ptr<SNDFILE, CloseFile>;

// Only the wave containers go to libsndfile, whose reader would otherwise take any of its
// dozens of formats from a file that merely ends in ".wav".
void checkMagic(const unsigned char* header, std::size_t size)
{
    const bool riff = size >= 12 && (std::memcmp(header, "RIFF", 4) == 0 || std::memcmp(header, "RIFX", 4) == 0 ||
                                     std::memcmp(header, "RF64", 4) == 0);
    if (!riff || std::memcmp(header + 8, "WAVE", 4) != 0) {
        FERUN_THROW("Not a WAV file.");
    }
}

bool isReadableEncoding(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_IMA_ADPCM:
    case SF_FORMAT_MS_ADPCM:
        return true;
    default:
        return false;
    }
}

// Checks the header that libsndfile read and decodes the samples.
WAVReader::Sound decode(SNDFILE* file, const SF_INFO& info, std::uint64_t fileSize)
{
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if ((container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX && container != SF_FORMAT_RF64) ||
        !isReadableEncoding(info.format)) {
        FERUN_THROW("Unsupported WAV encoding " + std::to_string(info.format) + ".");
    }
    if (info.channels < 1) {
        FERUN_THROW("The file has no channels.");
    }
    if (info.samplerate < static_cast<int>(limits::minSoundSampleRate) ||
        info.samplerate > static_cast<int>(limits::maxSoundSampleRate)) {
        FERUN_THROW("Sample rate " + std::to_string(info.samplerate) + " Hz is outside " +
                    std::to_string(limits::minSoundSampleRate) + " to " +
                    std::to_string(limits::maxSoundSampleRate) + " Hz.");
    }
    if (info.frames <= 0) {
        FERUN_THROW("The file holds no samples.");
    }

    WAVReader::Sound sound;
    sound.channels = static_cast<std::uint32_t>(info.channels);
    sound.sampleRate = static_cast<std::uint32_t>(info.samplerate);
    sound.frames = static_cast<std::uint64_t>(info.frames);
    if (sound.channels > limits::maxSoundChannels) {
        return sound;
    }

    // frames <= 2^63 and channels <= 2, so the byte count of a claim that passed the first
    // test cannot overflow in the second.
    const std::uint64_t bytes = sound.frames * sound.channels * sizeof(std::int16_t);
    if (sound.frames > limits::maxCachedSoundSize || bytes > limits::maxCachedSoundSize) {
        FERUN_THROW("The file claims " + std::to_string(sound.frames) + " frames; at most " +
                    std::to_string(limits::maxCachedSoundSize) + " bytes of samples are read.");
    }
    if (bytes > limits::maxWAVExpansion * fileSize) {
        FERUN_THROW("The file claims " + std::to_string(sound.frames) + " frames, more than its " +
                    std::to_string(fileSize) + " bytes can hold.");
    }

    // Float samples beyond full scale are clipped instead of wrapping around.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sound.samples.reset(static_cast<std::int16_t*>(std::malloc(static_cast<std::size_t>(bytes))));
    if (!sound.samples) {
        FERUN_THROW("Out of memory for " + std::to_string(bytes) + " bytes of samples.");
    }
    const sf_count_t read = sf_readf_short(file, sound.samples.get(), info.frames);
    if (read <= 0) {
        FERUN_THROW(std::string("No samples could be read: ") + sf_strerror(file));
    }
    // A file cut short keeps what it holds.
    sound.frames = static_cast<std::uint64_t>(read);
    return sound;
}

struct Memory {
    const unsigned char* data;
    sf_count_t size;
    sf_count_t position;
};

sf_count_t getMemoryLength(void* user) { return static_cast<Memory*>(user)->size; }

sf_count_t seekMemory(sf_count_t offset, int whence, void* user)
{
    Memory& memory = *static_cast<Memory*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) {
        base = memory.position;
    } else if (whence == SEEK_END) {
        base = memory.size;
    }
    // Positions stay inside the data; a seek before the start or past the end stops at it. The
    // offset comes from the file's chunk sizes, 64 bits wide in RF64: it is compared with the room
    // on either side of the base rather than added to it, which could overflow.
    if (offset < -base) {
        memory.position = 0;
    } else if (offset > memory.size - base) {
        memory.position = memory.size;
    } else {
        memory.position = base + offset;
    }
    return memory.position;
}

sf_count_t readMemory(void* destination, sf_count_t count, void* user)
{
    Memory& memory = *static_cast<Memory*>(user);
    const sf_count_t available = std::clamp<sf_count_t>(count, 0, memory.size - memory.position);
    std::memcpy(destination, memory.data + memory.position, static_cast<std::size_t>(available));
    memory.position += available;
    return available;
}

sf_count_t writeMemory(const void*, sf_count_t, void*) { return 0; }

sf_count_t tellMemory(void* user) { return static_cast<Memory*>(user)->position; }

} // namespace

WAVReader::Sound WAVReader::read(const std::filesystem::path& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        FERUN_THROW(core::SystemErrorInterpreter::getLastErrorMessage());
    }
    // From here on libsndfile owns the descriptor and closes it with the file.
    struct stat status = {};
    unsigned char header[12] = {};
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    const ssize_t headerSize = regular ? ::pread(descriptor, header, sizeof(header), 0) : 0;
    if (!regular) {
        ::close(descriptor);
        FERUN_THROW("Not a regular file.");
    }
    if (headerSize < 0) {
        const std::string error = core::SystemErrorInterpreter::getLastErrorMessage();
        ::close(descriptor);
        FERUN_THROW(error);
    }
    try {
        checkMagic(header, static_cast<std::size_t>(headerSize));
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    SF_INFO info = {};
    File file(sf_open_fd(descriptor, SFM_READ, &info, SF_TRUE));
    if (!file) {
        FERUN_THROW(sf_strerror(nullptr));
    }
    return decode(file.get(), info, static_cast<std::uint64_t>(status.st_size));
}

WAVReader::Sound WAVReader::read(const void* data, std::size_t size)
{
    checkMagic(static_cast<const unsigned char*>(data), size);
    Memory memory{static_cast<const unsigned char*>(data), static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io = {getMemoryLength, seekMemory, readMemory, writeMemory, tellMemory};
    SF_INFO info = {};
    File file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file) {
        FERUN_THROW(sf_strerror(nullptr));
    }
    return decode(file.get(), info, size);
}

} // namespace ferun::audio
