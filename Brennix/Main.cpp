#include "Brennix/Application.h"

int main(int argc, char** argv, char** envp)
{
    brennix::Application application;
    return application.run(argc, argv, envp);
}
