#include "Ferun/Core/System.h"

#include "Ferun/Core/Logger.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ferun::core {

namespace {

// One row of a report: property name -> its raw text as the system gave it.
using Row = std::map<std::string, std::string>;

enum class Kind {
    Text,           // the text itself
    Integer,        // a 32-bit unsigned number
    Megabytes,      // a number of kilobytes, in (decimal) megabytes
    Thousandths,    // a number divided by 1000
    AdapterMemory,  // bytes in megabytes, "> " at the 32-bit ceiling
};

struct Property {
    const char* name;
    const char* label;
    Kind kind;
    const char* suffix;
};

// 32-bit memory sizes stop at this value; more memory than that is logged as "> 4293 MB".
constexpr std::uint32_t adapterMemoryCeiling = 0xFFF00000;

const std::vector<Property> operatingSystemProperties = {
    {"CountryCode", " Country Code: ", Kind::Text, ""},
    {"CodeSet", " Country Set: ", Kind::Text, ""},
    {"FreePhysicalMemory", " Free Physical Memory: ", Kind::Megabytes, ""},
    {"FreeSpaceInPagingFiles", " Free Space In Paging Files: ", Kind::Megabytes, ""},
    {"FreeVirtualMemory", " Free Virtual Memory: ", Kind::Megabytes, ""},
    {"LastBootUpTime", " Last Boot Up Time: ", Kind::Text, ""},
    {"Locale", " Locale: ", Kind::Text, ""},
    {"Name", " Name: ", Kind::Text, ""},
    {"NumberOfProcesses", " Number Of Processes: ", Kind::Integer, ""},
    {"OSLanguage", " Language: ", Kind::Integer, ""},
    {"SizeStoredInPagingFiles", " Size Stored In Paging Files: ", Kind::Megabytes, ""},
    {"TotalVirtualMemorySize", " Total Virtual Memory Size: ", Kind::Megabytes, ""},
    {"TotalVisibleMemorySize", " Total Visible Memory Size: ", Kind::Megabytes, ""},
    {"Version", " Version: ", Kind::Text, ""},
};

const std::vector<Property> processorProperties = {
    {"Availability", " Availability: ", Kind::Integer, ""},
    {"ConfigManagerErrorCode", " Config Manager Error Code: ", Kind::Integer, ""},
    {"CpuStatus", " Cpu Status: ", Kind::Integer, ""},
    {"CurrentClockSpeed", " Current Clock Speed: ", Kind::Integer, " MHz"},
    {"CurrentVoltage", " Current Voltage: ", Kind::Integer, ""},
    {"DeviceID", " Device ID: ", Kind::Text, ""},
    {"ExtClock", " Ext Clock: ", Kind::Integer, " MHz"},
    {"Family", " Family: ", Kind::Integer, ""},
    {"LastErrorCode", " Last Error Code: ", Kind::Integer, ""},
    {"LoadPercentage", " Load Percentage: ", Kind::Integer, ""},
    {"MaxClockSpeed", " Max Clock Speed: ", Kind::Integer, " MHz"},
    {"Name", " Name: ", Kind::Text, ""},
    {"NumberOfCores", " Number Of Cores: ", Kind::Integer, ""},
    {"NumberOfEnabledCore", " Number Of Enabled Core: ", Kind::Integer, ""},
    {"NumberOfLogicalProcessors", " Number Of Logical Processors: ", Kind::Integer, ""},
    {"ProcessorId", " Processor Id: ", Kind::Text, ""},
    {"Status", " Status: ", Kind::Text, ""},
    {"StatusInfo", " Status Info: ", Kind::Integer, ""},
    {"ThreadCount", " Thread Count: ", Kind::Integer, ""},
};

const std::vector<Property> soundDeviceProperties = {
    {"Availability", " Availability: ", Kind::Integer, ""},
    {"ConfigManagerErrorCode", " Config Manager Error Code: ", Kind::Integer, ""},
    {"DeviceID", " Device ID: ", Kind::Text, ""},
    {"DMABufferSize", " DMA Buffer Size: ", Kind::Thousandths, " MB"},
    {"LastErrorCode", " Last Error Code: ", Kind::Integer, ""},
    {"Name", " Name: ", Kind::Text, ""},
    {"Status", " Status: ", Kind::Text, ""},
    {"StatusInfo", " Status Info: ", Kind::Integer, ""},
};

const std::vector<Property> videoControllerProperties = {
    {"AdapterCompatibility", " Adapter Compatibility: ", Kind::Text, ""},
    {"AdapterRAM", " Adapter RAM: ", Kind::AdapterMemory, " MB"},
    {"Availability", " Availability: ", Kind::Integer, ""},
    {"ConfigManagerErrorCode", " Config Manager Error Code: ", Kind::Integer, ""},
    {"CurrentBitsPerPixel", " Current Bits Per Pixel: ", Kind::Integer, ""},
    {"CurrentRefreshRate", " Current Refresh Rate: ", Kind::Integer, ""},
    {"DeviceID", " Device ID: ", Kind::Text, ""},
    {"DriverVersion", " Driver Version: ", Kind::Text, ""},
    {"InstallDate", " Install Date: ", Kind::Text, ""},
    {"InstalledDisplayDrivers", " Installed Display Drivers: ", Kind::Text, ""},
    {"LastErrorCode", " Last Error Code: ", Kind::Integer, ""},
    {"MaxRefreshRate", " Max Refresh Rate: ", Kind::Integer, ""},
    {"MinRefreshRate", " Min Refresh Rate: ", Kind::Integer, ""},
    {"Name", " Name: ", Kind::Text, ""},
    {"Status", " Status: ", Kind::Text, ""},
    {"StatusInfo", " Status Info: ", Kind::Integer, ""},
    {"TimeOfLastReset", " Time Of Last Reset: ", Kind::Text, ""},
    {"VideoArchitecture", " Video Architecture: ", Kind::Integer, ""},
    {"VideoMemoryType", " Video Memory Type: ", Kind::Integer, ""},
    {"VideoMode", " Video Mode: ", Kind::Integer, ""},
    {"VideoModeDescription", " Video Mode Description: ", Kind::Text, ""},
    {"VideoProcessor", " Video Processor: ", Kind::Text, ""},
};

template<class Number>
std::optional<Number> parseNumber(const std::string& text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> formatValue(const Property& property, const std::string& text)
{
    switch (property.kind) {
    case Kind::Text:
        return text;
    case Kind::Integer: {
        const auto value = parseNumber<std::uint32_t>(text);
        return value ? std::optional(std::to_string(*value)) : std::nullopt;
    }
    case Kind::Megabytes: {
        const auto value = parseNumber<std::uint64_t>(text);
        return value ? std::optional(std::to_string(*value / 1000) + " MB") : std::nullopt;
    }
    case Kind::Thousandths: {
        const auto value = parseNumber<std::uint32_t>(text);
        return value ? std::optional(std::to_string(*value / 1000)) : std::nullopt;
    }
    case Kind::AdapterMemory: {
        const auto value = parseNumber<std::uint32_t>(text);
        if (!value) {
            return std::nullopt;
        }
        return (*value == adapterMemoryCeiling ? "> " : "") + std::to_string(*value / 1000000);
    }
    }
    return std::nullopt;
}

void logRow(const std::string& prefix, const std::vector<Property>& properties, const Row& row)
{
    for (const Property& property : properties) {
        const auto entry = row.find(property.name);
        if (entry == row.end()) {
            continue;
        }
        if (const auto value = formatValue(property, entry->second)) {
            logger.log(prefix + property.label + *value + property.suffix);
        }
    }
}

void logRows(const std::string& classPrefix, const std::vector<Property>& properties, const std::vector<Row>& rows)
{
    for (std::size_t index = 0; index < rows.size(); ++index) {
        logRow(classPrefix + " " + std::to_string(index), properties, rows[index]);
    }
}

std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The first line of a small system file, trimmed; empty when it cannot be read.
std::string readLine(const std::filesystem::path& path)
{
    std::ifstream stream(path);
    std::string line;
    std::getline(stream, line);
    return trim(line);
}

// "name: value" or "name=value" lines, in blocks separated by empty lines.
std::vector<std::map<std::string, std::string>> readPairs(const std::filesystem::path& path, char separator)
{
    std::vector<std::map<std::string, std::string>> blocks(1);
    std::ifstream stream(path);
    for (std::string line; std::getline(stream, line);) {
        if (trim(line).empty()) {
            if (!blocks.back().empty()) {
                blocks.emplace_back();
            }
            continue;
        }
        const std::size_t position = line.find(separator);
        if (position == std::string::npos) {
            continue;
        }
        std::string value = trim(line.substr(position + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        blocks.back()[trim(line.substr(0, position))] = value;
    }
    if (blocks.back().empty()) {
        blocks.pop_back();
    }
    return blocks;
}

std::optional<std::uint64_t> getKilobytes(const std::map<std::string, std::string>& memory, const std::string& name)
{
    const auto entry = memory.find(name);
    if (entry == memory.end()) {
        return std::nullopt;
    }
    return parseNumber<std::uint64_t>(entry->second); // "16318604 kB": the number ends at the blank
}

bool isNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

Row readOperatingSystem(const std::filesystem::path& root)
{
    Row row;
    const auto release = readPairs(root / "etc/os-release", '=');
    if (!release.empty()) {
        const auto& fields = release.front();
        if (const auto name = fields.find("PRETTY_NAME"); name != fields.end()) {
            row["Name"] = name->second;
        } else if (const auto plain = fields.find("NAME"); plain != fields.end()) {
            row["Name"] = plain->second;
        }
    }
    if (const std::string kernel = readLine(root / "proc/sys/kernel/osrelease"); !kernel.empty()) {
        row["Version"] = kernel;
    }
    const auto memoryBlocks = readPairs(root / "proc/meminfo", ':');
    if (!memoryBlocks.empty()) {
        const auto& memory = memoryBlocks.front();
        const auto total = getKilobytes(memory, "MemTotal");
        const auto available = getKilobytes(memory, "MemAvailable");
        const auto swapTotal = getKilobytes(memory, "SwapTotal");
        const auto swapFree = getKilobytes(memory, "SwapFree");
        if (available) {
            row["FreePhysicalMemory"] = std::to_string(*available);
        }
        if (swapFree) {
            row["FreeSpaceInPagingFiles"] = std::to_string(*swapFree);
        }
        if (available && swapFree) {
            row["FreeVirtualMemory"] = std::to_string(*available + *swapFree);
        }
        if (swapTotal) {
            row["SizeStoredInPagingFiles"] = std::to_string(*swapTotal);
        }
        if (total && swapTotal) {
            row["TotalVirtualMemorySize"] = std::to_string(*total + *swapTotal);
        }
        if (total) {
            row["TotalVisibleMemorySize"] = std::to_string(*total);
        }
    }
    const auto statistics = readPairs(root / "proc/stat", ' ');
    if (!statistics.empty()) {
        if (const auto boot = statistics.front().find("btime"); boot != statistics.front().end()) {
            if (const auto seconds = parseNumber<std::int64_t>(boot->second)) {
                const std::time_t time = static_cast<std::time_t>(*seconds);
                std::tm utc{};
                gmtime_r(&time, &utc);
                char text[32];
                std::strftime(text, sizeof(text), "%Y%m%d%H%M%S.000000+000", &utc);
                row["LastBootUpTime"] = text;
            }
        }
    }
    std::error_code error;
    std::uint32_t processes = 0;
    for (std::filesystem::directory_iterator entry(root / "proc", error), end; !error && entry != end;
         entry.increment(error)) {
        if (isNumber(entry->path().filename().string())) {
            ++processes;
        }
    }
    if (processes > 0) {
        row["NumberOfProcesses"] = std::to_string(processes);
    }
    return row;
}

std::vector<Row> readProcessors(const std::filesystem::path& root)
{
    // One row per processor package, in the order the packages first appear.
    std::vector<std::string> packages;
    std::map<std::string, Row> rows;
    std::map<std::string, unsigned> logicalProcessors;
    for (const auto& block : readPairs(root / "proc/cpuinfo", ':')) {
        if (block.count("processor") == 0) {
            continue;
        }
        const auto physical = block.find("physical id");
        const std::string package = physical != block.end() ? physical->second : "0";
        if (rows.count(package) == 0) {
            packages.push_back(package);
            Row& row = rows[package];
            row["DeviceID"] = "CPU" + package;
            const auto copy = [&block, &row](const char* from, const char* to) {
                if (const auto field = block.find(from); field != block.end()) {
                    row[to] = field->second;
                }
            };
            copy("model name", "Name");
            copy("cpu family", "Family");
            copy("cpu cores", "NumberOfCores");
            // "2899.998": whole megahertz.
            copy("cpu MHz", "CurrentClockSpeed");
            const std::string maximum =
                readLine(root / "sys/devices/system/cpu" / ("cpu" + block.at("processor")) / "cpufreq/cpuinfo_max_freq");
            if (const auto kilohertz = parseNumber<std::uint64_t>(maximum)) {
                row["MaxClockSpeed"] = std::to_string(*kilohertz / 1000);
            }
        }
        ++logicalProcessors[package];
    }
    std::vector<Row> result;
    for (const std::string& package : packages) {
        Row row = rows[package];
        row["NumberOfLogicalProcessors"] = std::to_string(logicalProcessors[package]);
        row["ThreadCount"] = std::to_string(logicalProcessors[package]);
        result.push_back(std::move(row));
    }
    return result;
}

std::vector<Row> readSoundDevices(const std::filesystem::path& root)
{
    // " 0 [PCH            ]: HDA-Intel - HDA Intel PCH"; the next line continues the card.
    std::vector<Row> rows;
    std::ifstream stream(root / "proc/asound/cards");
    for (std::string line; std::getline(stream, line);) {
        const std::size_t open = line.find('[');
        const std::size_t close = line.find("]:");
        if (open == std::string::npos || close == std::string::npos || close < open ||
            !isNumber(trim(line.substr(0, open)))) {
            continue;
        }
        Row row;
        row["DeviceID"] = trim(line.substr(open + 1, close - open - 1));
        const std::string description = line.substr(close + 2);
        const std::size_t dash = description.find(" - ");
        row["Name"] = trim(dash != std::string::npos ? description.substr(dash + 3) : description);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Row> readVideoControllers(const std::filesystem::path& root)
{
    // The cards are "card<N>"; "card<N>-<connector>" are their outputs.
    std::vector<std::pair<unsigned, std::filesystem::path>> cards;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(root / "sys/class/drm", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.rfind("card", 0) == 0 && isNumber(name.substr(4))) {
            if (const auto number = parseNumber<unsigned>(name.substr(4))) {
                cards.emplace_back(*number, entry->path());
            }
        }
    }
    std::sort(cards.begin(), cards.end());

    std::vector<Row> rows;
    for (const auto& [number, path] : cards) {
        Row row;
        const std::string card = path.filename().string();
        row["DeviceID"] = card;
        const auto events = readPairs(path / "device/uevent", '=');
        if (!events.empty()) {
            const auto& fields = events.front();
            if (const auto identifier = fields.find("PCI_ID"); identifier != fields.end()) {
                row["Name"] = identifier->second;
            }
            if (const auto driver = fields.find("DRIVER"); driver != fields.end()) {
                row["InstalledDisplayDrivers"] = driver->second;
                if (const std::string version = readLine(root / "sys/module" / driver->second / "version");
                    !version.empty()) {
                    row["DriverVersion"] = version;
                }
            }
        }
        if (const std::string vendor = readLine(path / "device/vendor"); !vendor.empty()) {
            row["AdapterCompatibility"] = vendor;
        }
        if (const auto bytes = parseNumber<std::uint64_t>(readLine(path / "device/mem_info_vram_total"))) {
            row["AdapterRAM"] = std::to_string(std::min<std::uint64_t>(*bytes, adapterMemoryCeiling));
        }
        // The current mode of the first connected output.
        std::vector<std::filesystem::path> outputs;
        for (std::filesystem::directory_iterator entry(root / "sys/class/drm", error), end; !error && entry != end;
             entry.increment(error)) {
            if (entry->path().filename().string().rfind(card + "-", 0) == 0) {
                outputs.push_back(entry->path());
            }
        }
        std::sort(outputs.begin(), outputs.end());
        for (const auto& output : outputs) {
            if (readLine(output / "status") == "connected") {
                if (const std::string mode = readLine(output / "modes"); !mode.empty()) {
                    row["VideoModeDescription"] = mode;
                    break;
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

void System::log() const { log("/"); }

void System::log(const std::filesystem::path& root) const
{
    logRow("Operating System", operatingSystemProperties, readOperatingSystem(root));
    logRows("Processor", processorProperties, readProcessors(root));
    logRows("Sound Device", soundDeviceProperties, readSoundDevices(root));
    // Temperature probes are not reported.
    logRows("Video Controller", videoControllerProperties, readVideoControllers(root));
}

} // namespace ferun::core
