#pragma once

namespace brennix {

// Fills the running version and the earlier versions whose saves and worlds still load.
void initializeVersion();

} // namespace brennix
