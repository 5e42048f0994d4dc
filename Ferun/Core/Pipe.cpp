#include "Ferun/Core/Pipe.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/SystemErrorInterpreter.h"

#include <fcntl.h>
#include <unistd.h>

namespace ferun::core {

Pipe::Pipe()
{
    int handles[2];
    if (::pipe2(handles, O_CLOEXEC) != 0) {
        FERUN_THROW(SystemErrorInterpreter::getLastErrorMessage());
    }
    inputHandle = handles[0];
    outputHandle = handles[1];
}

Pipe::~Pipe()
{
    closeInputHandle();
    closeOutputHandle();
}

void Pipe::setInherit(int handle, bool inherit)
{
    const int flags = ::fcntl(handle, F_GETFD);
    if (flags == -1 || ::fcntl(handle, F_SETFD, inherit ? flags & ~FD_CLOEXEC : flags | FD_CLOEXEC) == -1) {
        FERUN_THROW(SystemErrorInterpreter::getLastErrorMessage());
    }
}

void Pipe::setInheritInputHandle(bool inherit) { setInherit(inputHandle, inherit); }

void Pipe::setInheritOutputHandle(bool inherit) { setInherit(outputHandle, inherit); }

void Pipe::closeInputHandle()
{
    if (inputHandle != -1) {
        ::close(inputHandle);
        inputHandle = -1;
    }
}

void Pipe::closeOutputHandle()
{
    if (outputHandle != -1) {
        ::close(outputHandle);
        outputHandle = -1;
    }
}

} // namespace ferun::core
