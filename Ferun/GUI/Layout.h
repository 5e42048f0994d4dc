#pragma once

#include "Ferun/Core/Aligner.h"
#include "Ferun/Core/Serializable.h"

#include <vector>

namespace ferun::gui {

class Component;
class Container;

// How a container sizes and places its children. This base is the inert "None" layout: it
// keeps no child list, places nothing and reads no attribute.
class Layout : public ferun::core::Serializable {
public:
    using Children = std::vector<Component*>;

    Layout() = default;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    void deserializeNode(const Node& node) override;

    virtual void addChild(Component& child);
    virtual void clearChildren();
    virtual ferun::core::Alignment getAlignment() const;
    // Null when the layout keeps no child list.
    virtual const Children* getChildren() const;
    virtual bool isCollapseInvisible() const;
    virtual void repositionChildren();
    virtual void resizeForWrapContent();
    virtual void resizeChildrenForFillParent(unsigned pass);
    virtual void removeChild(Component& child);
    virtual void setChildren(const Children& children);
    virtual void setContainer(Container& container);

protected:
    // The warning for a key the layout does not read, naming its container's blueprint.
    void warnInvalidNode(const std::string& key) const;

    Container* container = nullptr;
};

} // namespace ferun::gui
