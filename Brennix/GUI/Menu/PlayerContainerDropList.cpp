#include "Brennix/GUI/Menu/PlayerContainerDropList.h"

#include "Ferun/Core/Color.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/ContentContainer.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Surface.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::gui::menu {

PlayerContainerDropList::PlayerContainerDropList(ferun::gui::GUI& gui) : ferun::gui::DropList(gui)
{
    if (getArrow() != nullptr) {
        getArrow()->setVisible(false, true, true);
    }
    if (auto* box = dynamic_cast<ferun::gui::ContentContainer*>(getSelectedItemContainer())) {
        if (ferun::gui::Surface* surface = box->getSurface()) {
            surface->setTexture(&getVideo().getTextureManager().get("GUI/Surface", true));
            surface->setColor(ferun::core::Color(0, 0, 0, 0.5f));
        }
    }
}

PlayerContainerDropList::~PlayerContainerDropList() = default;

} // namespace brennix::gui::menu
