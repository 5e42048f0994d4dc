#include "Ferun/Core/Project.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/SystemErrorInterpreter.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace ferun::core {

Project::Project(const std::string& name, const std::string& companyName) : companyName(companyName), name(name)
{
    FERUN_ASSERT(!name.empty());
    setUserDataPath();
}

namespace {

std::filesystem::path findHomePath()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    const int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result);
    if (error != 0 || result == nullptr || result->pw_dir == nullptr) {
        errno = error != 0 ? error : ENOENT;
        return {};
    }
    return result->pw_dir;
}

} // namespace

std::filesystem::path Project::findDocumentsPath()
{
    std::filesystem::path documents;
    const char* configured = std::getenv("XDG_DOCUMENTS_DIR");
    if (configured != nullptr && *configured != '\0') {
        documents = configured;
    } else {
        const std::filesystem::path home = findHomePath();
        if (home.empty()) {
            FERUN_THROW("Could not find the home folder: HOME is not set and the user database gives none (" +
                        SystemErrorInterpreter::getLastErrorMessage() + "). Set HOME or XDG_DOCUMENTS_DIR.");
        }
        documents = home / "Documents";
    }
    // The user is told which folder is wrong: a file in its place or a folder without
    // permission is something only they can mend.
    std::error_code error;
    std::filesystem::create_directories(documents, error);
    if (error || !std::filesystem::is_directory(documents)) {
        FERUN_THROW("Could not use the documents folder \"" + documents.string() + "\": " +
                    SystemErrorInterpreter::getErrorMessage(static_cast<std::uint32_t>(error ? error.value() : ENOTDIR)));
    }
    return documents;
}

void Project::setUserDataPath()
{
    documentsPath = findDocumentsPath();
    userDataPath = documentsPath / companyName / name;
}

} // namespace ferun::core
