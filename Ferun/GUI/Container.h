#pragma once

#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/Layout.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ferun::gui {

enum class ClipMode { Default = 0, Clipped = 1, Unclipped = 2 };

// A component that holds others: children in drawing order (those that stay on top last),
// a layout that sizes and places them, clipping, input to the topmost child first, and the
// children its blueprint creates, which it owns.
class Container : public Component {
public:
    explicit Container(GUI& gui);
    ~Container() override;

    void deserialize(const Node& node) override;
    using Component::deserialize;
    void deserializeNode(const Node& node) override;
    void onBlueprintBuilt() override;
    void onBlueprintBuild() override;
    bool processInput() override;
    void onRepositioned() override;
    void onResized() override;
    void reposition() override;
    void resize() override;
    void updatePosition() override;
    bool checkRearrangeRequired(bool& newlyScheduled) override;
    bool rearrangeIfRequired() override;
    void repositionChildren() override;
    void resizeChildrenForFillParent(unsigned pass) override;
    void resizeForWrapContent() override;
    void resetSize() override;
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    bool describeDrawing(DrawingSurvey& survey) const override;
    // Creates a child from a blueprint element; false when the element names no component.
    virtual bool deserializeChild(const Node& node);

    // Not a transfer of ownership. A child that has another parent leaves it first.
    void addChild(Component& child);
    // Detaches without deleting; a component that is not a child only logs a warning.
    void removeChild(Component& child);
    void removeAllChildren();
    // Adds the child and keeps it until the container dies or its blueprint is built again.
    void addOwnedChild(std::unique_ptr<Component> child);
    void bringChildToFront(Component& child);
    void sendChildToBack(Component& child);
    void setLayout(std::unique_ptr<Layout> next);
    // Called by a child's resize: every child is sized again and this container told.
    void resizeChildren();
    // A member filled by name from the blueprint's children. Blueprints come from mods: a child
    // of another class than the member's is refused with an exception, never used as one.
    template <typename T>
    void registerComponent(const std::string& componentName, T*& member)
    {
        member = nullptr;
        registeredComponents[componentName] = Registered{[&member](Component* component) {
                                                             T* typed = dynamic_cast<T*>(component);
                                                             if (component != nullptr && typed == nullptr) {
                                                                 return false;
                                                             }
                                                             member = typed;
                                                             return true;
                                                         },
                                                         [&member] { return member != nullptr; }};
    }
    void assignRegisteredComponent(Component& component, const std::string& componentName = {});
    bool hasRegisteredComponent(const std::string& componentName) const
    {
        return registeredComponents.count(componentName) != 0;
    }
    bool deserializeMemberNode(const Node& node, Component* member);
    ferun::core::Box getClipBox() const;
    static ClipMode getClipModeFromName(const std::string& modeName);

    const std::vector<Component*>& getChildren() const { return children; }
    Layout& getLayout() const { return *layout; }
    ClipMode getClipMode() const { return clipMode; }
    void setClipMode(ClipMode mode) { clipMode = mode; }
    bool isAddToContent() const { return addToContent; }
    bool isForwardBringToFront() const { return forwardBringToFront; }
    void setForwardBringToFront(bool value) { forwardBringToFront = value; }
    bool isForwardSendToBack() const { return forwardSendToBack; }
    void setForwardSendToBack(bool value) { forwardSendToBack = value; }
    bool isHandleSelf() const { return handleSelf; }
    void setHandleSelf(bool value) { handleSelf = value; }

protected:
    // Offers the event to the children, topmost first.
    bool processChildrenInput();
    void renderChildren(ferun::video::CommandBuffer& commandBuffer);
    // The drawing of render, for the classes that draw as a container does.
    bool describeContainerDrawing(DrawingSurvey& survey) const;
    bool describeChildren(DrawingSurvey& survey) const;
    void detach(Component& child);

private:
    bool addToContent = true;
    std::vector<Component*> children;
    ClipMode clipMode = ClipMode::Default;
    std::vector<std::unique_ptr<Component>> ownedChildren;
    bool forwardSendToBack = false;
    bool forwardBringToFront = true;
    bool handleSelf = false;
    std::unique_ptr<Layout> layout;
    struct Registered {
        // False when the component is of another class than the member.
        std::function<bool(Component*)> assign;
        std::function<bool()> isAssigned;
    };
    std::unordered_map<std::string, Registered> registeredComponents;
};

} // namespace ferun::gui
