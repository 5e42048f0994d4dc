#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using ferun::core::Packet;
using ferun::core::Version;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

// Version records arrive in join messages and save headers. Any text must give a record that
// compares without throwing, and a packet must either read as a valid record or fail.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool setUp = [] {
        ferun::core::logger.setLogFile({});
        Version::setRunning(Version("1.14.2", "", "^/branches/1.14.2", "11697P", "Release Windows-x86_64"));
        Version::setSupported({"1.3.0", "1.5.2", "1.5.3", "1.13.4", "1.14.1"});
        return true;
    }();
    (void)setUp;

    const std::string text(reinterpret_cast<const char*>(data), size);
    const Version version(text);
    static const Version fixed[] = {Version(""), Version("0"), Version("1.5.3"), Version("1.14.2"), Version("1.2")};
    for (const Version& other : fixed) {
        const bool less = version < other;
        const bool greater = other < version;
        check(!(less && greater));
        check((version >= other) == !less);
        check((version <= other) == !greater);
    }
    check(!(version < version));
    check(!version.isSupported() || version.isValid());

    // The same bytes as a packet, read both ways.
    for (const bool save : {false, true}) {
        Packet packet;
        packet.encodeData(data, size);
        Version read("1.0.0", "n", "b", "r", "x");
        save ? read.deserializeIfSupported(packet) : read.deserialize(packet);
        check(!packet.isValid() || read.isValid());
        if (packet.isValid()) {
            // A record that read cleanly writes back the bytes it was read from.
            Packet copy;
            read.serialize(copy);
            if (!save || read.isSupported()) {
                check(copy.getSize() == packet.getDecodePosition());
                check(std::equal(copy.getData().begin(), copy.getData().end(), packet.getData().begin()));
            }
        }
    }
    return 0;
}
