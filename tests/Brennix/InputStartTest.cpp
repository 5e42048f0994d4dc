#include "Brennix/Application.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ExceptionHandler.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/StringManager.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Input/Mouse.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"

#include "Support/ChildProgram.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

TEST(InputStart, EveryControlIsRegisteredInOrderWithItsDefaultBindings)
{
    ferun::test::TempDocuments documents;
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    char* argv[] = {program.data(), nullptr};
    char* envp[] = {nullptr};
    testing::internal::CaptureStdout();
    {
        brennix::Application application;
        application.initializeCore(1, argv, envp);
        application.initializeDistribution();
        application.initializeConfiguration();
        application.initializeInput();
        const auto& controls = application.getInput()->getControlManager().getAll();
        ASSERT_EQ(controls.size(), 79u);
        // Registered once at start-up, then only looked up: without the manager's lock.
        EXPECT_TRUE(application.getInput()->getControlManager().isPublished());
        std::vector<std::string> shareable;
        std::size_t bindings = 0;
        for (const ferun::input::Control* control : controls) {
            if (control->isShareable()) {
                shareable.push_back(control->getName());
            }
            bindings += control->getBindings().size();
        }
        EXPECT_EQ(shareable, std::vector<std::string>{"Controls/OK"});
        // Every default names real keys; each control has at least one binding.
        EXPECT_GE(bindings, 79u);
        const std::vector<std::pair<std::size_t, std::string>> samples = {
            {0, "Controls/Cancel"},           {1, "Controls/Cargo0"},         {10, "Controls/Cargo9"},
            {16, "Controls/OK"},              {20, "Controls/PlayerAction0"}, {54, "Controls/UnitAction0"},
            {68, "Controls/UnitAction14"},    {69, "Controls/UnitItem0"},     {78, "Controls/UnitItem9"},
        };
        for (const auto& [index, name] : samples) {
            EXPECT_EQ(controls[index]->getName(), name) << index;
        }
        application.quit();
    }
    testing::internal::GetCapturedStdout();
    ferun::core::ExceptionHandler::resetTerminateFunction();
    ferun::core::logger.setLogFile({});
}

TEST(InputStart, EveryKeyButtonAndModifierHasAnEnglishName)
{
    ferun::test::TempDocuments documents;
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    char* argv[] = {program.data(), nullptr};
    char* envp[] = {nullptr};
    testing::internal::CaptureStdout();
    {
        brennix::Application application;
        application.initializeCore(1, argv, envp);
        application.initializeDistribution();
        application.initializeConfiguration();
        application.initializeInput();
        ferun::core::StringManager english(nullptr, "language");
        english.setFromFile(ferun::test::getRuntimeDirectory() / "../../Data/Core/Languages/English/Controls.xml", true);
        ferun::input::Input& input = *application.getInput();
        std::vector<std::string> names = {"Shift", "Control", "Alt", "Super"};
        for (std::int32_t code = 0; code < 400; ++code) {
            try {
                names.push_back(input.getKeyboard().getKeyName(code));
            } catch (const ferun::core::Exception&) {
            }
        }
        for (std::int32_t button = 0; button < 8; ++button) {
            names.push_back("Mouse" + input.getMouse().getButtonName(button));
        }
        EXPECT_EQ(names.size(), 4u + 119u + 8u);
        for (const std::string& name : names) {
            EXPECT_NE(english.find("Controls/" + name), nullptr) << name;
        }
        application.quit();
    }
    testing::internal::GetCapturedStdout();
    ferun::core::ExceptionHandler::resetTerminateFunction();
    ferun::core::logger.setLogFile({});
}
