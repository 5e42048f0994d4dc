#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Registry.h"
#include "Ferun/Core/System.h"

#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

using ferun::core::Registry;
using ferun::test::TempDirectory;
using ferun::test::writeFile;

namespace {

void writeTree(const std::filesystem::path& root, const std::vector<std::pair<std::string, std::string>>& files)
{
    for (const auto& [path, content] : files) {
        std::filesystem::create_directories((root / path).parent_path());
        writeFile(root / path, content);
    }
}

std::string registryFailure(const std::filesystem::path& root, const std::string& key, const std::string& value)
{
    testing::internal::CaptureStderr();
    std::string message;
    try {
        Registry::get(root, key, value);
    } catch (const ferun::core::Exception& exception) {
        message = exception.what();
    }
    testing::internal::GetCapturedStderr();
    return message;
}

} // namespace

TEST(System, ReportFromTheSystemFilesLineByLine)
{
    TempDirectory root;
    writeTree(root.getPath(), {
        {"etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n"},
        {"proc/sys/kernel/osrelease", "6.1.0-18-amd64\n"},
        {"proc/meminfo", "MemTotal:       16318604 kB\nMemFree:          123456 kB\nMemAvailable:    8000999 kB\n"
                         "SwapTotal:       1000000 kB\nSwapFree:            999 kB\n"},
        {"proc/stat", "cpu  1 2 3 4\nbtime 1700000000\nprocesses 77\n"},
        {"proc/1/status", ""},
        {"proc/42/status", ""},
        {"proc/self/status", ""},
        {"proc/cpuinfo", "processor\t: 0\nphysical id\t: 0\ncpu family\t: 25\nmodel name\t: Test CPU A\n"
                         "cpu MHz\t\t: 2899.998\ncpu cores\t: 2\n\n"
                         "processor\t: 1\nphysical id\t: 0\ncpu family\t: 25\nmodel name\t: Test CPU A\n"
                         "cpu MHz\t\t: 3100.000\ncpu cores\t: 2\n\n"
                         "processor\t: 2\nphysical id\t: 1\ncpu family\t: 6\nmodel name\t: Test CPU B\n"
                         "cpu MHz\t\t: 800.000\ncpu cores\t: 1\n\n"},
        {"sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4672000\n"},
        {"sys/class/drm/card0/device/uevent", "DRIVER=testgpu\nPCI_ID=1002:73BF\n"},
        {"sys/class/drm/card0/device/vendor", "0x1002\n"},
        {"sys/class/drm/card0/device/mem_info_vram_total", "8589934592\n"},
        {"sys/class/drm/card0-DP-1/status", "disconnected\n"},
        {"sys/class/drm/card0-HDMI-A-1/status", "connected\n"},
        {"sys/class/drm/card0-HDMI-A-1/modes", "2560x1440\n1920x1080\n"},
        {"sys/module/testgpu/version", "3.2.1\n"},
        {"sys/class/drm/card1/device/uevent", "DRIVER=other\n"},
        {"sys/class/drm/card1/device/mem_info_vram_total", "536870912\n"},
        {"sys/class/drm/renderD128/device/uevent", "DRIVER=ignored\n"},
    });

    ferun::test::LogCapture capture;
    testing::internal::CaptureStdout();
    ferun::core::System().log(root.getPath());
    testing::internal::GetCapturedStdout();
    // No sound card: no "Sound Device" lines and no warning.
    EXPECT_EQ(capture.getLines(), (std::vector<std::string>{
        "Operating System Free Physical Memory: 8000 MB",
        "Operating System Free Space In Paging Files: 0 MB",
        "Operating System Free Virtual Memory: 8001 MB",
        "Operating System Last Boot Up Time: 20231114221320.000000+000",
        "Operating System Name: Debian GNU/Linux 12 (bookworm)",
        "Operating System Number Of Processes: 2",
        "Operating System Size Stored In Paging Files: 1000 MB",
        "Operating System Total Virtual Memory Size: 17318 MB",
        "Operating System Total Visible Memory Size: 16318 MB",
        "Operating System Version: 6.1.0-18-amd64",
        "Processor 0 Current Clock Speed: 2899 MHz",
        "Processor 0 Device ID: CPU0",
        "Processor 0 Family: 25",
        "Processor 0 Max Clock Speed: 4672 MHz",
        "Processor 0 Name: Test CPU A",
        "Processor 0 Number Of Cores: 2",
        "Processor 0 Number Of Logical Processors: 2",
        "Processor 0 Thread Count: 2",
        "Processor 1 Current Clock Speed: 800 MHz",
        "Processor 1 Device ID: CPU1",
        "Processor 1 Family: 6",
        "Processor 1 Name: Test CPU B",
        "Processor 1 Number Of Cores: 1",
        "Processor 1 Number Of Logical Processors: 1",
        "Processor 1 Thread Count: 1",
        "Video Controller 0 Adapter Compatibility: 0x1002",
        "Video Controller 0 Adapter RAM: > 4293 MB",
        "Video Controller 0 Device ID: card0",
        "Video Controller 0 Driver Version: 3.2.1",
        "Video Controller 0 Installed Display Drivers: testgpu",
        "Video Controller 0 Name: 1002:73BF",
        "Video Controller 0 Video Mode Description: 2560x1440",
        "Video Controller 1 Adapter RAM: 536 MB",
        "Video Controller 1 Device ID: card1",
        "Video Controller 1 Installed Display Drivers: other",
    }));

    // Sound cards are numbered in the system's order.
    writeTree(root.getPath(), {{"proc/asound/cards", " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
                                                     "                      HDA Intel PCH at 0xf7f10000 irq 32\n"
                                                     " 1 [Device         ]: USB-Audio - USB Audio Device\n"}});
    ferun::test::LogCapture second;
    testing::internal::CaptureStdout();
    ferun::core::System().log(root.getPath());
    testing::internal::GetCapturedStdout();
    std::vector<std::string> sound;
    for (const std::string& line : second.getLines()) {
        if (line.rfind("Sound Device", 0) == 0) {
            sound.push_back(line);
        }
    }
    EXPECT_EQ(sound, (std::vector<std::string>{"Sound Device 0 Device ID: PCH", "Sound Device 0 Name: HDA Intel PCH",
                                               "Sound Device 1 Device ID: Device",
                                               "Sound Device 1 Name: USB Audio Device"}));
}

TEST(System, ReportOfThisMachineNamesItsSystem)
{
    ferun::test::LogCapture capture;
    testing::internal::CaptureStdout();
    ferun::core::System().log();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(capture.contains("] Operating System Total Visible Memory Size: "));
    EXPECT_TRUE(capture.contains("] Processor 0 Number Of Logical Processors: "));
}

TEST(Registry, ReadsBoundedValuesAndReportsFailures)
{
    TempDirectory root;
    writeTree(root.getPath(), {
        {"Software/Cryptography/MachineGuid", "3d1219c7c4c5404aaa1f6d2a48adfda4\n"},
        {"Software/Cryptography/Exact", std::string(511, 'a') + "\n"},
        {"Software/Cryptography/Full", std::string(512, 'b')},
        {"Software/Cryptography/Large", std::string(513, 'c')},
        {"Software/Cryptography/Zero", std::string("before\0after", 12)},
        {"Software/Cryptography/Empty", ""},
    });
    EXPECT_EQ(Registry::get(root.getPath(), "Software\\Cryptography", "MachineGuid"), "3d1219c7c4c5404aaa1f6d2a48adfda4");
    EXPECT_EQ(Registry::get(root.getPath(), "Software/Cryptography", "Exact"), std::string(511, 'a'));
    EXPECT_EQ(Registry::get(root.getPath(), "Software/Cryptography", "Full"), std::string(512, 'b'));
    EXPECT_EQ(Registry::get(root.getPath(), "Software/Cryptography", "Zero"), "before");
    EXPECT_EQ(Registry::get(root.getPath(), "Software/Cryptography", "Empty"), "");

    struct Case {
        std::string key;
        std::string value;
        std::string text;
    };
    const std::vector<Case> failures = {
        {"Software\\Missing", "MachineGuid", "Could not open registry key: No such file or directory"},
        {"Software/Cryptography/MachineGuid", "x", "Could not open registry key: Not a directory"},
        {"Software\\Cryptography", "Missing", "Could not query registry key value: No such file or directory"},
        {"Software\\Cryptography", "Large", "Could not query registry key value: Value too large for defined data type"},
        {"Software\\Cryptography", "../Cryptography/Full", "Could not query registry key value: Invalid argument"},
    };
    for (const Case& failure : failures) {
        const std::string message = registryFailure(root.getPath(), failure.key, failure.value);
        EXPECT_TRUE(message.ends_with(": " + failure.text)) << message;
    }
}
