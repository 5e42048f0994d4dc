// Linked into the programs of sanitizer builds that draw with Vulkan (the game and the test
// programs).
//
// The software driver's shader compiler keeps a few small allocations for the life of the
// process, made from the code it generates (which has no module name a suppression could
// match) and freed by nothing. The driver is kept loaded to the end, so that the allocations
// are at least reached through its own globals, and its library is excused by name.

#include <dlfcn.h>

#include <initializer_list>

namespace {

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
