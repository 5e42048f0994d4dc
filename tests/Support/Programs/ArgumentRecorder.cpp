// A stand-in for programs the engine starts (the crash reporter, the desktop's opener):
// writes its working directory and arguments, one per line, to the file named by
// FERUN_ARGUMENT_RECORD. The file appears whole (written aside, then renamed), so a test
// that waits for it never reads half a record. Exits with FERUN_ARGUMENT_RECORDER_EXIT.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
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
