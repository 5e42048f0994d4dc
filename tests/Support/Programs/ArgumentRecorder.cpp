// A stand-in for programs the engine starts (the crash reporter, the desktop's opener):
// writes its working directory and arguments, one per line, to the file named by
// FERUN_ARGUMENT_RECORD. The file appears whole (written aside, then renamed), so a test
// that waits for it never reads half a record. Every start also appends one line to the
// file named by FERUN_ARGUMENT_STARTS, so a test can count them. Exits with
// FERUN_ARGUMENT_RECORDER_EXIT.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const char* starts = std::getenv("FERUN_ARGUMENT_STARTS");
    if (starts != nullptr && starts[0] != '\0') {
        const int file = ::open(starts, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (file >= 0) {
            const ssize_t written = ::write(file, "started\n", 8);
            (void)written;
            ::close(file);
        }
    }
    const char* record = std::getenv("FERUN_ARGUMENT_RECORD");
    if (record != nullptr && record[0] != '\0') {
        const std::string temporary = std::string(record) + ".part";
        if (FILE* file = std::fopen(temporary.c_str(), "wb")) {
            char directory[4096];
            std::fprintf(file, "%s\n", ::getcwd(directory, sizeof(directory)) != nullptr ? directory : "?");
            for (int index = 1; index < argc; ++index) {
                std::fprintf(file, "%s\n", argv[index]);
            }
            std::fclose(file);
            std::rename(temporary.c_str(), record);
        }
    }
    const char* exitCode = std::getenv("FERUN_ARGUMENT_RECORDER_EXIT");
    return exitCode != nullptr ? std::atoi(exitCode) : 0;
}
