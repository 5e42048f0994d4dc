#pragma once

#include "Ferun/GUI/ContentContainer.h"

namespace ferun::gui {

class Label;

// A content container with a title row; pressing the title drags the panel around, and a
// press anywhere on it brings it to the front.
class Panel : public ContentContainer {
public:
    explicit Panel(GUI& gui);
    Panel(GUI& gui, ferun::core::Blueprint* blueprint);
    ~Panel() override;

    void deserializeNode(const Node& node) override;
    void onBlueprintBuilt() override;
    bool processInput() override;
    void onMessage(const ComponentPressedMessage& message) override;
    using ComponentListener::onMessage;

    bool isMovable() const { return movable; }
    void setMovable(bool value) { movable = value; }
    bool isDragging() const { return dragging; }
    Container* getTitleContainer() const { return titleContainer; }
    Label* getTitleLabel() const { return titleLabel; }

private:
    bool movable = true;
    bool dragging = false;
    Container* titleContainer = nullptr;
    Label* titleLabel = nullptr;
};

} // namespace ferun::gui
