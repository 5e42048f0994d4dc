#pragma once

#include "Support/LogCapture.h"

#include <string>
#include <vector>

namespace ferun::test {

// The warning and error reports of the Vulkan validation layer among the captured log lines,
// less the few that the software driver itself causes (listed and explained in the source).
// A rendering test expects none.
std::vector<std::string> getValidationReports(const LogCapture& capture);

} // namespace ferun::test
