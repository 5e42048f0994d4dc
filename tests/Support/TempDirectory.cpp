#include "Support/TempDirectory.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ferun::test {

TempDirectory::TempDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ferun-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path = std::filesystem::canonical(pattern);
}

TempDirectory::~TempDirectory()
{
    std::error_code error;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path, error);
}

TempDocuments::TempDocuments()
{
    if (const char* value = std::getenv("XDG_DOCUMENTS_DIR")) {
        previous = value;
        hadPrevious = true;
    }
    setenv("XDG_DOCUMENTS_DIR", directory.getPath().c_str(), 1);
}

TempDocuments::~TempDocuments()
{
    if (hadPrevious) {
        setenv("XDG_DOCUMENTS_DIR", previous.c_str(), 1);
    } else {
        unsetenv("XDG_DOCUMENTS_DIR");
    }
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

void writeFile(const std::filesystem::path& path, const std::string& content)
{
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << content;
}

std::vector<std::string> temporariesBeside(const std::filesystem::path& target)
{
    const std::string prefix = target.filename().string() + ".tmp";
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(target.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

} // namespace ferun::test
