#include "Brennix/GUI/Menu/ColorListItem.h"

#include "Ferun/Core/Color.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/GUI/Surface.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::gui::menu {

ColorListItem::ColorListItem(ferun::gui::GUI& gui) : ferun::gui::LabeledListItem(gui)
{
    if (ferun::gui::Surface* surface = getSurface()) {
        surface->setTexture(&getVideo().getTextureManager().get("GUI/ColoredSurface", true));
    }
    setPreferredSize(ferun::core::Vector(ferun::gui::Component::fillParent, 28));
    getLabel()->setStyle("<style name='ShadowedHeading'/>");
}

ColorListItem::~ColorListItem() = default;

void ColorListItem::setColor(const std::string& name, const ferun::core::Vector& value, bool withSelectHint)
{
    setName(name);
    colorName = name;
    color = value;
    std::string hint = withSelectHint ? "<string name='GUI/SelectColorHint'/><br/><br/>" : "";
    const bool random = value.x == -1 && value.y == -1 && value.z == -1 && value.w == -1;
    if (ferun::gui::Surface* surface = getSurface()) {
        surface->setColor(random ? ferun::core::Color(0, 0, 0, 1) : ferun::core::Color(value.x, value.y, value.z, value.w));
    }
    if (random) {
        hint += getCore().getLanguage().get("GUI/Random", true);
    } else {
        hint += "<style name='Italic'/>" + name;
    }
    setHint(hint);
}

} // namespace brennix::gui::menu
