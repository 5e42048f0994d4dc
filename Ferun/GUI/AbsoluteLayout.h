#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/GUI/Layout.h"

namespace ferun::gui {

// Leaves its children where the program put them; shares out the container's room among the
// FillParent children (by weight) and measures the container for WrapContent.
class AbsoluteLayout : public Layout {
public:
    void deserializeNode(const Node& node) override;

    void addChild(Component& child) override;
    void clearChildren() override;
    const Children* getChildren() const override { return &children; }
    bool isCollapseInvisible() const override { return collapseInvisible; }
    void resizeForWrapContent() override;
    void resizeChildrenForFillParent(unsigned pass) override;
    void removeChild(Component& child) override;
    void setChildren(const Children& list) override;

    const ferun::core::Vector& getGap() const { return gap; }
    virtual void setGap(const ferun::core::Vector& value) { gap = value; }
    void setCollapseInvisible(bool value) { collapseInvisible = value; }

protected:
    // Hidden children count only while they are not collapsed.
    bool isCounted(const Component& child) const;

    bool collapseInvisible = false;
    Children children;
    ferun::core::Vector gap{4, 4, 0, 1};
};

} // namespace ferun::gui
