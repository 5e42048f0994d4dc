#pragma once

#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Component.h"

#include <memory>

namespace ferun::gui {

class LabelStyle;

// A piece of text with inline mark-up, in a style.
class Label : public Component {
public:
    explicit Label(GUI& gui);
    ~Label() override;

    void deserializeNode(const Node& node) override;

    void setCaption(const ferun::core::UTF32String& text);
    const ferun::core::UTF32String& getCaption() const { return caption; }
    // The label's own style; null uses the label-style manager's default.
    void setStyle(const LabelStyle* style);
    const LabelStyle* getStyle() const { return style.get(); }

private:
    ferun::core::UTF32String caption;
    std::unique_ptr<LabelStyle> style;
};

} // namespace ferun::gui
