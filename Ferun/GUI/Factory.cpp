#include "Ferun/GUI/Factory.h"

#include "Ferun/Core/Creator.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/AbsoluteLayout.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/CheckBox.h"
#include "Ferun/GUI/Cinematic.h"
#include "Ferun/GUI/CompressedFlowLayout.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/DropList.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/Panel.h"
#include "Ferun/GUI/ProgressBar.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/ScrollableContainer.h"
#include "Ferun/GUI/Slider.h"
#include "Ferun/GUI/Surface.h"
#include "Ferun/GUI/TextBox.h"

#include <boost/property_tree/ptree.hpp>

namespace ferun::gui {

Factory::Factory(GUI& gui) : gui(gui) {}

Factory::~Factory() = default;

void Factory::registerCreators()
{
    registerCreator("button", std::make_unique<Creator<Button>>());
    registerCreator("checkBox", std::make_unique<Creator<CheckBox>>());
    registerCreator("cinematic", std::make_unique<Creator<Cinematic>>());
    registerCreator("component", std::make_unique<Creator<Component>>());
    registerCreator("container", std::make_unique<Creator<Container>>());
    registerCreator("contentContainer", std::make_unique<Creator<ContentContainer>>());
    registerCreator("dropList", std::make_unique<Creator<DropList>>());
    registerCreator("image", std::make_unique<Creator<Image>>());
    registerCreator("imageButton", std::make_unique<Creator<ImageButton>>());
    registerCreator("label", std::make_unique<Creator<Label>>());
    registerCreator("labeledListItem", std::make_unique<Creator<LabeledListItem>>());
    registerCreator("list", std::make_unique<Creator<List>>());
    registerCreator("listItem", std::make_unique<Creator<ListItem>>());
    registerCreator("panel", std::make_unique<Creator<Panel>>());
    registerCreator("progressBar", std::make_unique<Creator<ProgressBar>>());
    registerCreator("scrollBar", std::make_unique<Creator<ScrollBar>>());
    registerCreator("scrollableContainer", std::make_unique<Creator<ScrollableContainer>>());
    registerCreator("slider", std::make_unique<Creator<Slider>>());
    registerCreator("surface", std::make_unique<Creator<Surface>>());
    registerCreator("textBox", std::make_unique<Creator<TextBox>>());
}

std::unique_ptr<Layout> Factory::createLayout(const std::string& word)
{
    if (word == "Absolute") {
        return std::make_unique<AbsoluteLayout>();
    }
    if (word == "CompressedFlow") {
        return std::make_unique<CompressedFlowLayout>();
    }
    if (word == "Flow") {
        return std::make_unique<FlowLayout>();
    }
    if (word == "None") {
        return std::make_unique<Layout>();
    }
    if (word == "Relative") {
        return std::make_unique<RelativeLayout>();
    }
    FERUN_THROW("Unknown layout type \"" + word + "\".");
}

void Factory::bindToBuildContainers(Component& component) const
{
    for (auto container = buildStack.rbegin(); container != buildStack.rend(); ++container) {
        if ((*container)->hasRegisteredComponent(component.getName())) {
            (*container)->assignRegisteredComponent(component);
            return;
        }
    }
}

std::unique_ptr<Component> Factory::createComponent(const ferun::core::Serializable::Node& node)
{
    std::unique_ptr<Component> component = create(ferun::core::Serializable::getNodeName(node), gui);
    if (component != nullptr) {
        component->deserialize(node);
    }
    return component;
}

} // namespace ferun::gui
