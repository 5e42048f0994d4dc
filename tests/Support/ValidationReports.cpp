#include "Support/ValidationReports.h"

#include "Support/LogWarnings.h"

namespace ferun::test {

namespace {

// Reports the software driver causes whatever the program does. Each entry is a piece of
// the report's text and the reason it is excused; add one only with its reason.
struct Excuse {
    const char* text;
    const char* reason;
};

const Excuse excuses[] = {
    {nullptr, nullptr},
};

bool isExcused(const std::string& report)
{
    for (const Excuse& excuse : excuses) {
        if (excuse.text != nullptr && report.find(excuse.text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> getValidationReports(const LogCapture& capture)
{
    std::vector<std::string> reports;
    for (const std::string& warning : getWarnings(capture)) {
        if ((warning.rfind("[VK_EXT_debug_utils] Warning:", 0) == 0 ||
             warning.rfind("[VK_EXT_debug_utils] Error:", 0) == 0) &&
            !isExcused(warning)) {
            reports.push_back(warning);
        }
    }
    return reports;
}

} // namespace ferun::test
