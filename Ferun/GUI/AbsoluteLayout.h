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

    // The compressed flow reads and writes its maximum gap here.
    virtual const ferun::core::Vector& getGap() const { return gap; }
    virtual void setGap(const ferun::core::Vector& value) { gap = value; }
    // The largest outer extent among the counted children: a WrapContent child's size plus
    // its margin, any other child's current size; 0 when none is counted.
    float getMaxChildWidth() const;
    float getMaxChildHeight() const;
    void setCollapseInvisible(bool value) { collapseInvisible = value; }

protected:
    // Hidden children count only while they are not collapsed.
    bool isCounted(const Component& child) const;

    bool collapseInvisible = false;
    Children children;
    ferun::core::Vector gap{4, 4, 0, 1};
};

} // namespace ferun::gui
