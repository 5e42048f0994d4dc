#pragma once

#include "Support/LogCapture.h"

#include <string>
#include <vector>

namespace ferun::test {

// The texts of the warning lines captured so far, without their source location.
std::vector<std::string> getWarnings(const LogCapture& capture);

} // namespace ferun::test
