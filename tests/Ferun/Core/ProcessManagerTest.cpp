#include "Ferun/Core/ProcessManager.h"

#include <gtest/gtest.h>

using ferun::core::Process;

TEST(ProcessManager, OwnsNamedProcessesThatRunOnAfterRemoval)
{
    ferun::core::ProcessManager manager;
    Process::Context context;
    context.standardInput = Process::Stream::Pipe;
    Process* converter = manager.insert("converter", std::make_unique<Process>(std::vector<std::string>{"/bin/cat"},
                                                                            context));
    EXPECT_EQ(manager.find("converter"), converter);
    EXPECT_EQ(manager.find("missing"), nullptr);
    EXPECT_TRUE(manager.get("converter").isRunning());

    std::unique_ptr<Process> removed = manager.remove("converter");
    EXPECT_EQ(manager.find("converter"), nullptr);
    removed->getStandardInputPipe()->closeOutputHandle();
    removed->wait();
    EXPECT_EQ(removed->getReturnStatus(), 0);
}
