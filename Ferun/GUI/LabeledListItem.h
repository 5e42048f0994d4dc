#pragma once

#include "Ferun/GUI/ListItem.h"

namespace ferun::gui {

class Label;

// A list item with a caption, grey while disabled.
class LabeledListItem : public ListItem {
public:
    explicit LabeledListItem(GUI& gui);
    LabeledListItem(GUI& gui, ferun::core::Blueprint* blueprint);

    void deserializeNode(const Node& node) override;
    void setEnabled(bool value) override;
    void setMinSize(const ferun::core::Vector& value) override;
    void setPreferredSize(const ferun::core::Vector& value) override;

    Label* getLabel() const { return label; }

private:
    Label* label = nullptr;
};

} // namespace ferun::gui
