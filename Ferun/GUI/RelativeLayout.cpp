#include "Ferun/GUI/RelativeLayout.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/Container.h"

namespace ferun::gui {

void RelativeLayout::deserializeNode(const Node& node)
{
    if (getNodeName(node) == "alignment") {
        alignment = ferun::core::Aligner::getAlignmentFromName(getNodeText(node));
    } else {
        AbsoluteLayout::deserializeNode(node);
    }
}

void RelativeLayout::repositionChildren()
{
    FERUN_ASSERT(container);
    for (Component* child : children) {
        if (!isCounted(*child)) {
            continue;
        }
        child->setPreferredPosition(ferun::core::Aligner::getOffset(child->getSize(), container->getSize(), alignment));
        child->updatePosition();
    }
}

} // namespace ferun::gui
