#pragma once

#include "Ferun/GUI/ContentContainer.h"
#include "Ferun/GUI/ScrollBarListener.h"

#include <cstdint>
#include <string>

namespace ferun::gui {

class ScrollBar;

enum class WheelScroll : std::int32_t { None = 0, Horizontal = 1, Vertical = 2 };

// Shows a larger "scrollableContent" inside the clipping "visibleContentContainer" and moves it
// with two scroll bars, shown only while the content does not fit.
class ScrollableContainer : public ContentContainer, public ScrollBarListener {
public:
    explicit ScrollableContainer(GUI& gui);
    ScrollableContainer(GUI& gui, ferun::core::Blueprint* blueprint);
    ~ScrollableContainer() override;

    static WheelScroll getWheelScrollFromName(const std::string& name);

    void deserializeNode(const Node& node) override;
    bool deserializeChild(const Node& node) override;
    void onBlueprintBuilt() override;
    bool processInput() override;
    void setMaxSize(const ferun::core::Vector& value) override;
    void setPreferredSize(const ferun::core::Vector& value) override;
    void onMessage(const ComponentResizedMessage& message) override;
    void onMessage(const ScrollBarScrolledMessage& message) override;
    using ComponentListener::onMessage;
    virtual void updateScrollBars();

    void scrollContent();

    ScrollBar* getHorizontalScrollBar() const { return horizontalScrollBar; }
    ScrollBar* getVerticalScrollBar() const { return verticalScrollBar; }
    Container* getScrollableContent() const { return scrollableContent; }
    ContentContainer* getVisibleContentContainer() const { return visibleContentContainer; }
    bool isHideScrollBars() const { return hideScrollBars; }
    void setHideScrollBars(bool value) { hideScrollBars = value; }
    WheelScroll getWheelScroll() const { return wheelScroll; }
    void setWheelScroll(WheelScroll value) { wheelScroll = value; }

protected:
    ScrollableContainer(GUI& gui, WithoutBlueprint);
    // The size of the visible area: the visible container's inner content.
    ferun::core::Vector getVisibleSize() const;

    bool hideScrollBars = false;
    ScrollBar* horizontalScrollBar = nullptr;
    Container* scrollableContent = nullptr;
    ScrollBar* verticalScrollBar = nullptr;
    ContentContainer* visibleContentContainer = nullptr;
    WheelScroll wheelScroll = WheelScroll::Vertical;
};

} // namespace ferun::gui
