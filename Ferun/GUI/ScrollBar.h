#pragma once

#include "Ferun/Core/Listenable.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/ScrollBarListener.h"

#include <cstdint>
#include <string>

namespace ferun::core {
class Blueprint;
}

namespace ferun::gui {

enum class ScrollingAxis : std::int32_t { Horizontal = 0, Vertical = 1 };

// A track ("surface") and a handle ("button") keeping a whole-numbered position between 0 and
// the part of the total length that the page does not show; moved by dragging the handle,
// pressing the track and the wheel. Every change goes to its listeners.
class ScrollBar : public Container, public ferun::core::Listenable<ScrollBarListener> {
public:
    // Length scrolled per wheel notch.
    static constexpr std::int32_t wheelStep = 40;

    explicit ScrollBar(GUI& gui);
    ScrollBar(GUI& gui, ferun::core::Blueprint* blueprint);
    ~ScrollBar() override;

    static ScrollingAxis getScrollingAxisFromName(const std::string& name);

    void deserializeNode(const Node& node) override;
    void onBlueprintBuilt() override;
    bool processInput() override;
    void onMessage(const ComponentResizedMessage& message) override;
    void onMessage(const ComponentPressedMessage& message) override;
    void onMessage(const ComponentClickedMessage& message) override;
    using ComponentListener::onMessage;

    void setPosition(std::uint32_t value);
    void scrollBy(float units);
    void updateHandleSize();
    void updateHandlePosition();

    ferun::core::Listeners<ScrollBarListener>& getScrollBarListeners()
    {
        return ferun::core::Listenable<ScrollBarListener>::getListeners();
    }
    ferun::core::Listeners<ComponentListener>& getListeners() { return Component::getListeners(); }
    std::uint32_t getPosition() const { return position; }
    // What the page leaves of the total: the largest position.
    std::uint32_t getRange() const;
    std::uint32_t getTotal() const { return total; }
    void setTotal(std::uint32_t value) { total = value; }
    std::uint32_t getPage() const { return page; }
    void setPage(std::uint32_t value) { page = value; }
    bool isDragging() const { return dragging; }
    ScrollingAxis getScrollingAxis() const { return scrollingAxis; }
    void setScrollingAxis(ScrollingAxis value) { scrollingAxis = value; }
    Component* getButton() const { return button; }
    Component* getSurface() const { return surface; }

private:
    float along(const ferun::core::Vector& vector) const;
    void startDrag();

    Component* button = nullptr;
    std::uint32_t dragStartPosition = 0;
    float dragStartCoordinate = 0;
    std::uint32_t position = 0;
    bool dragging = false;
    ScrollingAxis scrollingAxis = ScrollingAxis::Vertical;
    Component* surface = nullptr;
    std::uint32_t total = 0;
    std::uint32_t page = 0;
};

} // namespace ferun::gui
