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

#include <dlfcn.h>

namespace {

// The software driver's shader compiler keeps a few small allocations for the life of the
// process, made from the code it generates (which has no module name a suppression could
// match) and freed by nothing. The driver is kept loaded to the end, so that the allocations
// are at least reached through its own globals, and its library is excused by name.
const bool driverKeptLoaded = [] {
    for (const char* library : {"libvulkan_lvp.so", "libLLVM-15.so.1"}) {
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    }
    return true;
}();

} // namespace

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvulkan_lvp.so\nleak:libLLVM-15.so\n";
}
