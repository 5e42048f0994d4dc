#pragma once

namespace ferun::core {

// The core object of a program: owns the core services. For now it holds the
// process-wide start-up steps that run before any of them exists.
class Core {
public:
    // Switches the process to a UTF-8 locale whose numbers keep the full stop.
    static void setUTF8Locale();
};

} // namespace ferun::core
