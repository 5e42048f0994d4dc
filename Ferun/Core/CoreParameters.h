#pragma once

#include <string>

namespace ferun::core {

// What a program tells its core at start: its entry function's arguments, who it is and
// how a crash is reported. Read only while the core is constructed.
struct CoreParameters {
    int argc = 0;
    char** argv = nullptr;     // element 0 is the program's path as it was started
    char** envp = nullptr;     // "name=value" texts ending with null; null is an empty environment
    std::string executableName;
    std::string companyName;   // the middle level of the user data path
    std::string projectName;   // the last level of the user data path
    bool startCrashReporter = true;
    // Placeholders: "$executableName", "$projectName", "$userDataPath".
    std::string crashMessage = "$executableName has encountered a problem and needs to close.";
};

} // namespace ferun::core
