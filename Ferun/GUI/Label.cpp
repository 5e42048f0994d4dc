#include "Ferun/GUI/Label.h"

#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/LabelStyle.h"
#include "Ferun/GUI/LabelStyleManager.h"

namespace ferun::gui {

Label::Label(GUI& gui) : Component(gui) {}

Label::~Label() = default;

void Label::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "caption") {
        setCaption(ferun::core::UTF32String(getNodeText(node)));
    } else if (key == "style") {
        setStyle(&gui.getLabelStyleManager().get(getNodeText(node), true));
    } else {
        Component::deserializeNode(node);
    }
}

void Label::setCaption(const ferun::core::UTF32String& text)
{
    if (text == caption) {
        return;
    }
    caption = text;
    setRearrangeRequired(true);
}

void Label::setStyle(const LabelStyle* next)
{
    style = next != nullptr ? std::make_unique<LabelStyle>(*next) : nullptr;
    setRearrangeRequired(true);
}

} // namespace ferun::gui
