#include "Brennix/GUI/SaveFolder.h"

#include "Brennix/World/SaveGame.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/XMLParser.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <system_error>

namespace brennix::gui {

namespace {

struct FoundSave {
    std::filesystem::path path;
    std::filesystem::file_time_type time;
    std::size_t order = 0;
};

// A version text read from a foreign file goes into the hint: escaped, and no longer than any
// real version number.
std::string shownVersion(const std::string& version)
{
    constexpr std::size_t maxShown = 32;
    return ferun::core::XMLParser::escape(version.substr(0, maxShown));
}

void describeSave(const FoundSave& save, const SaveFolder::Texts& texts, SaveFolder::Entry& entry)
{
    const std::string stem = ferun::core::XMLParser::escape(save.path.stem().string());
    const std::string when = " (" + SaveFolder::formatTime(save.time) + ")";
    brennix::world::SaveGame::Header header;
    bool readable = true;
    try {
        header = brennix::world::SaveGame::loadHeader(save.path);
    } catch (const std::exception&) {
        readable = false;
    }
    std::string details;
    if (!readable || header.version.getString().empty()) {
        // Nothing of the file can be trusted: only its name and time are shown.
        entry.loadable = false;
        entry.caption = "<style color='GUI/Gray'/>" + stem + when;
        details = "<style color='GUI/Red'/>" + texts("GUI/DamagedSave") + "<style color='Default'/><br/><br/>";
    } else if (!header.version.isSupported()) {
        // The header of a version this program cannot read ends after its number.
        entry.loadable = false;
        entry.caption = "<style color='GUI/Gray'/>" + stem + when;
        details = "<style color='GUI/Red'/>" + texts("GUI/IncompatibleVersion") + " " +
                  shownVersion(header.version.getString()) + "<style color='Default'/><br/><br/>";
    } else {
        entry.caption = stem + " \u00B7 " + ferun::core::XMLParser::escape(header.playerName) + " \u00B7 " +
                        texts("GUI/Turn") + " " + std::to_string(header.turn) + when;
        if (!header.mods.empty()) {
            std::string mods;
            for (const std::string& mod : header.mods) {
                mods += (mods.empty() ? "" : ", ") + ferun::core::XMLParser::escape(mod);
            }
            details += texts("GUI/Mods") + ": " + mods + "<br/><br/>";
        }
    }
    entry.details = ferun::core::removeTrailingTags(details);
}

} // namespace

bool SaveFolder::isSaveName(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    const std::string extension = brennix::world::SaveGame::extension;
    return name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

std::string SaveFolder::formatTime(std::filesystem::file_time_type time)
{
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        time - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return {};
    }
    char text[64];
    const std::size_t length = std::strftime(text, sizeof(text), "%F %T", &local);
    return std::string(text, length);
}

std::vector<SaveFolder::Entry> SaveFolder::list(const std::filesystem::path& current, const std::filesystem::path& base,
                                                const Texts& texts, std::string& error)
{
    error.clear();
    std::vector<Entry> entries;
    std::error_code code;
    if (!std::filesystem::equivalent(current, base, code) && !code) {
        Entry up;
        up.path = current.has_filename() ? current.parent_path() : current.parent_path().parent_path();
        up.caption = "../";
        up.folder = true;
        entries.push_back(std::move(up));
    }
    std::vector<FoundSave> saves;
    std::filesystem::directory_iterator walk(current, code);
    std::size_t seen = 0;
    for (; !code && walk != std::filesystem::directory_iterator() && seen < maxEntries; walk.increment(code)) {
        const std::filesystem::path& path = walk->path();
        std::error_code statusError;
        if (walk->is_directory(statusError)) {
            Entry folder;
            folder.path = path;
            folder.caption = ferun::core::XMLParser::escape(path.filename().string()) + "/";
            folder.folder = true;
            entries.push_back(std::move(folder));
            ++seen;
        } else if (isSaveName(path)) {
            const std::filesystem::file_time_type time = walk->last_write_time(statusError);
            saves.push_back({path, statusError ? std::filesystem::file_time_type::min() : time, saves.size()});
            ++seen;
        }
    }
    if (code) {
        error = code.message();
    }
    std::sort(saves.begin(), saves.end(), [](const FoundSave& left, const FoundSave& right) {
        return left.time != right.time ? left.time > right.time : left.order > right.order;
    });
    for (const FoundSave& save : saves) {
        Entry entry;
        entry.path = save.path;
        describeSave(save, texts, entry);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::pair<std::filesystem::path, std::string> SaveFolder::findLatest(const std::filesystem::path& folder)
{
    std::pair<std::filesystem::path, std::string> latest;
    std::filesystem::file_time_type latestTime;
    std::error_code code;
    std::filesystem::directory_iterator walk(folder, code);
    std::size_t seen = 0;
    for (; !code && walk != std::filesystem::directory_iterator() && seen < maxEntries; walk.increment(code)) {
        const std::filesystem::path& path = walk->path();
        std::error_code statusError;
        if (!walk->is_regular_file(statusError) || !isSaveName(path)) {
            continue;
        }
        ++seen;
        const std::filesystem::file_time_type time = walk->last_write_time(statusError);
        if (statusError || (!latest.first.empty() && time <= latestTime)) {
            continue;
        }
        try {
            if (!brennix::world::SaveGame::loadVersion(path).isSupported()) {
                continue;
            }
        } catch (const std::exception&) {
            continue;
        }
        latest = {path, path.stem().string() + " (" + formatTime(time) + ")"};
        latestTime = time;
    }
    return latest;
}

} // namespace brennix::gui
