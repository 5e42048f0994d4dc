#include "Brennix/GUI/World/TechnologyListItem.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/Surface.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::gui::world {

TechnologyListItem::TechnologyListItem(GUI& gui, brennix::world::Technology& technology)
    : ferun::gui::ListItem(gui, WithoutBlueprint{}), technology(technology)
{
    setName(technology.getUpgrade().getName());
    setHint(technology.getHint(brennix::world::HintParameters("GUI/Hint")));
    registerComponent("costLabel", costLabel);
    registerComponent("image", image);
    registerComponent("nameLabel", nameLabel);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/TechnologyListItem", true));
}

TechnologyListItem::~TechnologyListItem() = default;

void TechnologyListItem::onBlueprintBuilt()
{
    ferun::gui::ListItem::onBlueprintBuilt();
    // The pointer and the clicks belong to the item.
    for (ferun::gui::Component* part : {static_cast<ferun::gui::Component*>(costLabel),
                                        static_cast<ferun::gui::Component*>(image),
                                        static_cast<ferun::gui::Component*>(nameLabel)}) {
        part->setInteractive(false);
    }
    refresh();
}

void TechnologyListItem::setState(State next)
{
    state = next;
    refresh();
}

void TechnologyListItem::setSurfaceTexture(const char* name)
{
    if (ferun::gui::Surface* surface = getSurface()) {
        surface->setTexture(&getVideo().getTextureManager().get(name, true));
    }
}

void TechnologyListItem::refresh()
{
    image->setTexture(technology.getUpgrade().getIcon());
    nameLabel->setCaption(ferun::core::UTF32String(technology.getUpgrade().getLocalizedName()));
    switch (state) {
    case State::available:
        setSurfaceTexture("GUI/Button");
        costLabel->setCaption(ferun::core::UTF32String(technology.getCost()));
        costLabel->setVisible(true, true, true);
        break;
    case State::queued:
        setSurfaceTexture("GUI/EmphasizedButton");
        costLabel->setCaption(ferun::core::UTF32String(technology.getCost()));
        costLabel->setVisible(true, true, true);
        setHighlighted(false);
        break;
    case State::researched:
        setSurfaceTexture("GUI/ResearchedTechnologySurface");
        costLabel->setVisible(false, true, true);
        setHighlighted(false);
        break;
    case State::locked: {
        const ferun::core::Color grey(0.5f, 0.5f, 0.5f, 1.0f);
        costLabel->setColor(grey);
        image->setColor(grey);
        nameLabel->setColor(grey);
        costLabel->setVisible(false, true, true);
        setHighlighted(false);
        break;
    }
    }
}

void TechnologyListItem::setHovered(bool value)
{
    setHighlighted(value && state == State::available);
    ferun::gui::ListItem::setHovered(value);
}

} // namespace brennix::gui::world
