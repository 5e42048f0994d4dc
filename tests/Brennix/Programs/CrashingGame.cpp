// A game that starts up to its data and then crashes on purpose, so tests can see what the
// crash path leaves behind for the next start.
#include "Brennix/Application.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

int main(int argc, char** argv, char** envp)
{
    brennix::Application application;
    application.initializeCore(1, argv, envp);
    application.initializeDistribution();
    application.initializeConfiguration();
    application.initializeData();
    const std::string kind = argc > 1 ? argv[1] : "abort";
    if (kind == "throw") {
        throw std::runtime_error("Crashing on purpose.");
    }
    std::abort();
}
