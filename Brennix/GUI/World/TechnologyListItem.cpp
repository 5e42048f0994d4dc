#include "Brennix/GUI/World/TechnologyListItem.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/ComponentMessage.h"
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
    registerComponent("costLabel", costLabel);
    registerComponent("image", image);
    registerComponent("nameLabel", nameLabel);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/TechnologyListItem", true));
    getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    setHint(technology.getHint(brennix::world::HintParameters()));
    setState(State::available);
}

TechnologyListItem::~TechnologyListItem() = default;

void TechnologyListItem::onBlueprintBuilt()
{
    ferun::gui::ListItem::onBlueprintBuilt();
    // The pointer and the clicks belong to the item.
    for (ferun::gui::Component* part : {static_cast<ferun::gui::Component*>(image),
                                        static_cast<ferun::gui::Component*>(nameLabel),
                                        static_cast<ferun::gui::Component*>(costLabel)}) {
        part->setInteractive(false);
    }
    image->setTexture(technology.getUpgrade().getIcon());
    nameLabel->setCaption(ferun::core::UTF32String("<style name='Heading'/>" + technology.getUpgrade().getLocalizedName()));
    costLabel->setCaption(ferun::core::UTF32String(technology.getCost()));
}

void TechnologyListItem::setState(State next)
{
    state = next;
    const ferun::core::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const ferun::core::Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    const ferun::core::Color& color = next == State::locked ? grey : white;
    nameLabel->setColor(color);
    image->setColor(color);
    costLabel->setColor(color);
    costLabel->setVisible(next == State::available || next == State::queued, false, false);
    const char* texture = next == State::researched ? "GUI/ResearchedTechnologySurface"
                          : next == State::queued   ? "GUI/EmphasizedButton"
                                                    : "GUI/Surface";
    if (ferun::gui::Surface* surface = getSurface()) {
        surface->setTexture(&getVideo().getTextureManager().get(texture, true));
        surface->setColor(color);
    }
    if (next != State::available) {
        setHighlighted(false);
    }
}

void TechnologyListItem::onMessage(const ferun::gui::ComponentHoveredMessage& message)
{
    if (&message.component == this && state == State::available) {
        setHighlighted(true);
    }
}

void TechnologyListItem::onMessage(const ferun::gui::ComponentUnhoveredMessage& message)
{
    if (&message.component == this) {
        setHighlighted(false);
    }
}

} // namespace brennix::gui::world
