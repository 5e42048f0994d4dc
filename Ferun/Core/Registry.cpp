#include "Ferun/Core/Registry.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/SystemErrorInterpreter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ferun::core {

const std::filesystem::path Registry::localMachine = "/etc";

namespace {

// Closes a descriptor on every path out of get.
class Descriptor {
public:
    explicit Descriptor(int handle) : handle(handle) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (handle != -1) {
            ::close(handle);
        }
    }
    int get() const { return handle; }

private:
    int handle;
};

} // namespace

std::string Registry::get(const std::filesystem::path& root, const std::string& keyPath, const std::string& valueName)
{
    std::string key = keyPath;
    std::replace(key.begin(), key.end(), '\\', '/');
    const Descriptor keyHandle(::open((root / key).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (keyHandle.get() == -1) {
        FERUN_THROW("Could not open registry key: " +
                    SystemErrorInterpreter::getErrorMessage(static_cast<std::uint32_t>(errno)));
    }
    // A value is one name inside its key, never a path out of it.
    if (valueName.empty() || valueName == "." || valueName == ".." || valueName.find('/') != std::string::npos) {
        FERUN_THROW("Could not query registry key value: " + SystemErrorInterpreter::getErrorMessage(EINVAL));
    }
    const Descriptor valueHandle(::openat(keyHandle.get(), valueName.c_str(), O_RDONLY | O_CLOEXEC));
    if (valueHandle.get() == -1) {
        FERUN_THROW("Could not query registry key value: " +
                    SystemErrorInterpreter::getErrorMessage(static_cast<std::uint32_t>(errno)));
    }
    // One byte more than a value may hold tells a value that is too large.
    char buffer[valueSize + 1];
    std::size_t used = 0;
    while (used < sizeof(buffer)) {
        const ssize_t count = ::read(valueHandle.get(), buffer + used, sizeof(buffer) - used);
        if (count == -1 && errno == EINTR) {
            continue;
        }
        if (count == -1) {
            FERUN_THROW("Could not query registry key value: " +
                        SystemErrorInterpreter::getErrorMessage(static_cast<std::uint32_t>(errno)));
        }
        if (count == 0) {
            break;
        }
        used += static_cast<std::size_t>(count);
    }
    if (used > valueSize) {
        FERUN_THROW("Could not query registry key value: " + SystemErrorInterpreter::getErrorMessage(EOVERFLOW));
    }
    std::string value(buffer, used);
    const std::size_t zero = value.find('\0');
    if (zero != std::string::npos) {
        value.resize(zero);
    } else if (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

} // namespace ferun::core
