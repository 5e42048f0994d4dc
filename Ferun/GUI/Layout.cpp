#include "Ferun/GUI/Layout.h"

#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/GUI/Container.h"

namespace ferun::gui {

void Layout::deserializeNode(const Node& node) { warnInvalidNode(getNodeName(node)); }

void Layout::warnInvalidNode(const std::string& key) const
{
    if (container != nullptr && container->getBlueprint() != nullptr) {
        FERUN_LOG_WARNING("Invalid node \"" + key + "\" for container \"" + container->getName() +
                          "\" with blueprint \"" + container->getBlueprint()->getName() + "\".");
    } else {
        FERUN_LOG_WARNING("Invalid node \"" + key + "\".");
    }
}

void Layout::addChild(Component&) {}

void Layout::clearChildren() {}

ferun::core::Alignment Layout::getAlignment() const { return ferun::core::Alignment::TopLeft; }

const Layout::Children* Layout::getChildren() const { return nullptr; }

bool Layout::isCollapseInvisible() const { return false; }

void Layout::repositionChildren() {}

void Layout::resizeForWrapContent() {}

void Layout::resizeChildrenForFillParent(unsigned) {}

void Layout::removeChild(Component&) {}

void Layout::setChildren(const Children&) {}

void Layout::setContainer(Container& owner) { container = &owner; }

} // namespace ferun::gui
