#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/GUI/LabeledListItem.h"

#include <string>


namespace brennix::gui::menu {

// One entry of a lobby row's colour list: a swatch of the colour, the colour's name in its hint.
// The entry without a name and with the colour (-1, -1, -1, -1) stands for a colour drawn when the
// game is made.
class ColorListItem : public ferun::gui::LabeledListItem {
public:
    explicit ColorListItem(ferun::gui::GUI& gui);
    ~ColorListItem() override;

    void setColor(const std::string& name, const ferun::core::Vector& value, bool withSelectHint);

    const std::string& getColorName() const { return colorName; }
    const ferun::core::Vector& getColor() const { return color; }

private:
    std::string colorName;
    ferun::core::Vector color{1, 1, 1, 1};
};

} // namespace brennix::gui::menu
