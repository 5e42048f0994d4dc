#pragma once

#include <filesystem>
#include <string>

namespace ferun::core {

// Who the program is and where its per-user files live:
// documents folder / company name / project name.
class Project {
public:
    Project(const std::string& name, const std::string& companyName);

    const std::string& getName() const { return name; }
    const std::string& getCompanyName() const { return companyName; }
    const std::filesystem::path& getDocumentsPath() const { return documentsPath; }
    const std::filesystem::path& getUserDataPath() const { return userDataPath; }

    // The user's documents folder: $XDG_DOCUMENTS_DIR, or "Documents" in the home folder.
    // Created when missing; throws with the system's error text when that fails.
    static std::filesystem::path findDocumentsPath();

private:
    void setUserDataPath();

    std::string companyName;
    std::string name;
    std::filesystem::path documentsPath;
    std::filesystem::path userDataPath;
};

} // namespace ferun::core
