#include "Support/LogWarnings.h"

namespace ferun::test {

std::vector<std::string> getWarnings(const LogCapture& capture)
{
    static const std::string marker = ": Warning: ";
    std::vector<std::string> warnings;
    for (const std::string& line : capture.getLines()) {
        const auto at = line.find(marker);
        if (at != std::string::npos) {
            warnings.push_back(line.substr(at + marker.size()));
        }
    }
    return warnings;
}

} // namespace ferun::test
