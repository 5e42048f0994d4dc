// The GUI's CPU costs, each beside a reference measured in the same run:
// - a full rearrange of a 1,000-component screen (its warning threshold is 0.05 s), and one
//   frame of the loop over that screen with nothing to lay out;
// - turning a 1 kB caption with 20 tags into line items, and laying it out with the fonts,
//   beside a plain UTF-8 decode of the same bytes;
// - the main loop's CPU use while the window is minimised at its cap of 8 frames a second;
// - a 500-component screen built from a blueprint beside the same tree built in code (at most
//   twice as long);
// - the rearrange after one item is inserted into a 1,000-item list beside a full rearrange of
//   the list.
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabelStyleManager.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ListItem.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/DisplayMessage.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Video.h"

#include "Support/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using ferun::core::Vector;

// A GUI root on a window-less video system, made once for all benchmarks.
struct Root {
    Root()
    {
        program = std::filesystem::read_symlink("/proc/self/exe").string();
        arguments[0] = program.data();
        ferun::core::CoreParameters parameters;
        parameters.argc = 1;
        parameters.argv = arguments;
        parameters.executableName = "Brennix";
        parameters.projectName = "Brennix";
        parameters.startCrashReporter = false;
        core = std::make_unique<ferun::core::Core>(parameters);
        input = std::make_unique<ferun::input::Input>(*core);
        video = std::make_unique<ferun::video::Video>(*core, *input);
        gui = std::make_unique<ferun::gui::GUI>(*core, *video);
        gui->initialize();
        gui->setPreferredSize(Vector(1920, 1080, 0, 1));
    }

    static Root& get()
    {
        static Root root;
        return root;
    }

    ferun::test::VirtualDisplay display;
    std::string program;
    char* arguments[2] = {nullptr, nullptr};
    std::unique_ptr<ferun::core::Core> core;
    std::unique_ptr<ferun::input::Input> input;
    std::unique_ptr<ferun::video::Video> video;
    std::unique_ptr<ferun::gui::GUI> gui;
};

// 40 panels of 24 children: rows that fill their panel by weight, wrapping boxes and fixed
// items, about the shape of a settings screen.
struct Screen {
    explicit Screen(ferun::gui::GUI& gui)
    {
        for (int panelIndex = 0; panelIndex < 40; ++panelIndex) {
            auto panel = std::make_unique<ferun::gui::Container>(gui);
            panel->setPreferredSize(Vector(ferun::gui::Component::fillParent, 200, 0, 1));
            panel->setMargin(Vector(4, 4, 0, 1), Vector(4, 4, 0, 1));
            for (int childIndex = 0; childIndex < 24; ++childIndex) {
                auto child = std::make_unique<ferun::gui::Component>(gui);
                if (childIndex % 3 == 0) {
                    child->setPreferredSize(Vector(ferun::gui::Component::fillParent, 20, 0, 1));
                    child->setWeights(Vector(static_cast<float>(childIndex % 4 + 1), 0, 0, 1));
                } else {
                    child->setPreferredSize(Vector(40.0f + childIndex, 18, 0, 1));
                    child->setMinSize(Vector(30, 10, 0, 1));
                }
                panel->addChild(*child);
                children.push_back(std::move(child));
            }
            gui.addChild(*panel);
            panels.push_back(std::move(panel));
        }
    }

    std::size_t size() const { return panels.size() + children.size(); }

    std::vector<std::unique_ptr<ferun::gui::Container>> panels;
    std::vector<std::unique_ptr<ferun::gui::Component>> children;
};

void rearrangeScreen(benchmark::State& state)
{
    ferun::gui::GUI& gui = *Root::get().gui;
    Screen screen(gui);
    for (auto _ : state) {
        gui.setRearrangeRequired(true);
        gui.rearrange();
        benchmark::DoNotOptimize(screen.children.back()->getSize());
    }
    state.counters["components"] = static_cast<double>(screen.size());
}
BENCHMARK(rearrangeScreen)->Unit(benchmark::kMillisecond);

// The default flow over 1,000 and 2,000 children that wrap into rows: the time should grow in
// proportion (at most 2.2 times for twice the children).
void flowLayout(benchmark::State& state)
{
    ferun::gui::GUI& gui = *Root::get().gui;
    ferun::gui::Container flow(gui);
    flow.setPreferredSize(Vector(1920, 1080, 0, 1));
    std::vector<std::unique_ptr<ferun::gui::Component>> children;
    for (std::int64_t index = 0; index < state.range(0); ++index) {
        children.push_back(std::make_unique<ferun::gui::Component>(gui));
        children.back()->setPreferredSize(Vector(20.0f + static_cast<float>(index % 7), 18, 0, 1));
        flow.addChild(*children.back());
    }
    gui.addChild(flow);
    for (auto _ : state) {
        flow.setRearrangeRequired(true);
        flow.rearrange();
        benchmark::DoNotOptimize(children.back()->getPosition());
    }
    flow.removeFromParent();
    state.counters["children"] = static_cast<double>(state.range(0));
}
BENCHMARK(flowLayout)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// One frame's share of the GUI over the same screen when nothing changed: input, update,
// the rearrange check and the deletion queue.
void idleFrameOverScreen(benchmark::State& state)
{
    ferun::gui::GUI& gui = *Root::get().gui;
    Screen screen(gui);
    gui.rearrange();
    for (auto _ : state) {
        gui.processInput();
        gui.update(1.0 / 60);
        gui.rearrange();
        gui.clearDeletionQueue();
    }
    state.counters["components"] = static_cast<double>(screen.size());
}
BENCHMARK(idleFrameOverScreen)->Unit(benchmark::kMicrosecond);

std::string captionWithTags()
{
    std::string caption;
    const char* tags[] = {"<style size='14'/>", "<br/>", "<style color='1 0.5 0 1'/>", "<nbsp/>",
                          "<hint>More about it</hint>"};
    for (int index = 0; caption.size() < 1024; ++index) {
        caption += "Grain stores and ore fields ";
        if (index < 20) {
            caption += tags[index % 5];
        }
    }
    return caption;
}

void captionToLines(benchmark::State& state)
{
    ferun::gui::Label label(*Root::get().gui);
    const std::string caption = captionWithTags();
    label.setCaption(ferun::core::UTF32String(caption));
    for (auto _ : state) {
        label.buildLines();
        benchmark::DoNotOptimize(label.getLines().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * caption.size()));
}
BENCHMARK(captionToLines);

// The same caption laid out in a 400-pixel label with the game's fonts: parsed, measured,
// wrapped and cut.
void captionLayout(benchmark::State& state)
{
    static const bool loaded = [] {
        Root& root = Root::get();
        root.core->getColorManager().setFromDirectory(BRENNIX_DATA_DIRECTORY "/Core/Colors");
        root.video->getFontManager().addDirectory(BRENNIX_DATA_DIRECTORY "/Video/Fonts");
        root.video->getFontManager().loadUnloaded(1);
        root.gui->getLabelStyleManager().addDirectory(BRENNIX_DATA_DIRECTORY "/GUI/LabelStyles/Default");
        root.gui->getLabelStyleManager().loadAll(1);
        return true;
    }();
    benchmark::DoNotOptimize(loaded);
    ferun::gui::Label label(*Root::get().gui);
    const std::string caption = captionWithTags();
    const ferun::core::UTF32String text(caption);
    label.setPreferredSize(Vector(400, ferun::gui::Component::wrapContent, 0, 1));
    for (auto _ : state) {
        label.setCaption(text);
        label.rearrange();
        benchmark::DoNotOptimize(label.getLines().size());
    }
    state.counters["lines"] = static_cast<double>(label.getLines().size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * caption.size()));
}
BENCHMARK(captionLayout);

void captionDecodeReference(benchmark::State& state)
{
    const std::string caption = captionWithTags();
    for (auto _ : state) {
        ferun::core::UTF32String decoded(caption);
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * caption.size()));
}
BENCHMARK(captionDecodeReference);

// Half a second of the real loop while minimised; the share of one core it used.
void minimisedLoop(benchmark::State& state)
{
    ferun::gui::GUI& gui = *Root::get().gui;
    ferun::video::Display& display = Root::get().video->getDisplay();
    display.getListeners().send(ferun::video::DisplayUnfocusedMessage(display));
    display.getListeners().send(ferun::video::DisplayMinimizedMessage(display));
    for (auto _ : state) {
        const unsigned long long before = gui.getFrameCount();
        const std::clock_t cpuBefore = std::clock();
        const auto wallBefore = std::chrono::steady_clock::now();
        std::thread stopper([&gui] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            gui.setQuit(true);
        });
        gui.run();
        stopper.join();
        gui.setQuit(false);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        state.counters["frames_per_s"] = static_cast<double>(gui.getFrameCount() - before) / wall;
        state.counters["cpu_share"] = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC / wall;
    }
    display.getListeners().send(ferun::video::DisplayUnminimizedMessage(display));
    display.getListeners().send(ferun::video::DisplayFocusedMessage(display));
}
BENCHMARK(minimisedLoop)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// 50 rows of one label and eight components each, plus the rows and the root: 501 components.
constexpr int screenRows = 50;
constexpr int rowComponents = 8;

ferun::core::Blueprint& screenBlueprint()
{
    static ferun::core::Blueprint* blueprint = [] {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ferun-bench-blueprints";
        std::filesystem::create_directories(folder);
        std::ofstream file(folder / "Screen.xml");
        file << "<container layout=\"Flow\" preferredSize=\"1920 1080\">";
        for (int row = 0; row < screenRows; ++row) {
            file << "<container name=\"Row" << row << "\" preferredSize=\"FillParent WrapContent\">";
            file << "<label caption=\"Row " << row << "\" interactive=\"0\"/>";
            for (int index = 0; index < rowComponents; ++index) {
                file << "<component preferredSize=\"" << 20 + index << " 18\" margin=\"2 2\"/>";
            }
            file << "</container>";
        }
        file << "</container>";
        file.close();
        ferun::core::BlueprintManager& blueprints = Root::get().gui->getBlueprintManager();
        blueprints.addDirectory(folder);
        blueprints.loadAll(1);
        std::filesystem::remove_all(folder);
        return &blueprints.get("Screen", false);
    }();
    return *blueprint;
}

void buildScreenFromBlueprint(benchmark::State& state)
{
    ferun::gui::GUI& gui = *Root::get().gui;
    ferun::core::Blueprint& blueprint = screenBlueprint();
    for (auto _ : state) {
        ferun::gui::Container screen(gui);
        blueprint.build(screen);
        benchmark::DoNotOptimize(screen.getChildren().size());
    }
    state.counters["components"] = 1 + screenRows * (2 + rowComponents);
}
BENCHMARK(buildScreenFromBlueprint)->Unit(benchmark::kMillisecond);

void buildScreenInCode(benchmark::State& state)
{
    ferun::gui::GUI& gui = *Root::get().gui;
    for (auto _ : state) {
        ferun::gui::Container screen(gui);
        screen.setPreferredSize(Vector(1920, 1080, 0, 1));
        for (int row = 0; row < screenRows; ++row) {
            auto line = std::make_unique<ferun::gui::Container>(gui);
            line->setName("Row" + std::to_string(row));
            line->setPreferredSize(Vector(ferun::gui::Component::fillParent, ferun::gui::Component::wrapContent, 0, 1));
            auto label = std::make_unique<ferun::gui::Label>(gui);
            label->setCaption(ferun::core::UTF32String("Row " + std::to_string(row)));
            label->setInteractive(false);
            line->addOwnedChild(std::move(label));
            for (int index = 0; index < rowComponents; ++index) {
                auto component = std::make_unique<ferun::gui::Component>(gui);
                component->setPreferredSize(Vector(20.0f + static_cast<float>(index), 18, 0, 1));
                component->setMargin(Vector(2, 2, 0, 1), Vector(0, 0, 0, 1));
                line->addOwnedChild(std::move(component));
            }
            screen.addOwnedChild(std::move(line));
        }
        benchmark::DoNotOptimize(screen.getChildren().size());
    }
    state.counters["components"] = 1 + screenRows * (2 + rowComponents);
}
BENCHMARK(buildScreenInCode)->Unit(benchmark::kMillisecond);

// A list of 1,000 items; one more added and the list laid out again, beside
// laying the whole list out anew.
// The project's GUI blueprints and colours, loaded once: lists are built from theirs.
ferun::gui::GUI& guiWithData()
{
    static ferun::gui::GUI& gui = [] () -> ferun::gui::GUI& {
        Root& root = Root::get();
        root.core->getColorManager().setFromDirectory(BRENNIX_DATA_DIRECTORY "/Core/Colors");
        root.gui->getBlueprintManager().addDirectory(BRENNIX_DATA_DIRECTORY "/GUI/Blueprints");
        root.gui->getBlueprintManager().loadUnloaded(1);
        return *root.gui;
    }();
    return gui;
}

struct LongList {
    explicit LongList(ferun::gui::GUI& gui) : list(guiWithData())
    {
        list.setPreferredSize(Vector(400, 600, 0, 1));
        for (int index = 0; index < 1000; ++index) {
            auto item = std::make_unique<ferun::gui::ListItem>(gui);
            item->setPreferredSize(Vector(ferun::gui::Component::fillParent, 20, 0, 1));
            list.addItem(std::move(item));
        }
        gui.addChild(list);
        gui.rearrange();
    }
    ~LongList() { list.removeFromParent(); }

    ferun::gui::List list;
};

void listRearrangeAfterInsertion(benchmark::State& state)
{
    ferun::gui::GUI& gui = *Root::get().gui;
    LongList longList(gui);
    for (auto _ : state) {
        auto item = std::make_unique<ferun::gui::ListItem>(gui);
        item->setPreferredSize(Vector(ferun::gui::Component::fillParent, 20, 0, 1));
        longList.list.addItem(std::move(item));
        gui.rearrange();
    }
}
BENCHMARK(listRearrangeAfterInsertion)->Unit(benchmark::kMicrosecond)->Iterations(200);

void listFullRearrange(benchmark::State& state)
{
    ferun::gui::GUI& gui = *Root::get().gui;
    LongList longList(gui);
    for (auto _ : state) {
        longList.list.setRearrangeRequired(true);
        gui.setRearrangeRequired(true);
        gui.rearrange();
    }
}
BENCHMARK(listFullRearrange)->Unit(benchmark::kMicrosecond);

} // namespace
