#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/City/CityListener.h"
#include "Ferun/GUI/ContentContainer.h"
#include "Ferun/GUI/TextBoxListener.h"

namespace ferun::gui {
class Button;
class TextBox;
} // namespace ferun::gui
namespace brennix::world {
class City;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class SelectionController;
class WorldHUD;

// The strip with the selected city's name, shown while a city is selected: its owner renames the
// city in the box (the name belongs to the city's headquarters unit), and the two buttons step to
// the owner's next or previous city. A joined machine asks the host for the new name.
class CityNameContainer : public ferun::gui::ContentContainer,
                          public brennix::world::CityListener,
                          public SelectionControllerListener,
                          public ferun::gui::TextBoxListener {
public:
    explicit CityNameContainer(GUI& gui);
    ~CityNameContainer() override;

    void onBlueprintBuilt() override;
    using ferun::gui::ContentContainer::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using brennix::world::CityListener::onMessage;
    void onMessage(const brennix::world::CityUpdatedMessage& message) override;
    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    void onMessage(const CitySelectedMessage& message) override;
    using ferun::gui::TextBoxListener::onMessage;
    void onMessage(const ferun::gui::TextBoxEditEndedMessage& message) override;

    void refresh(const brennix::world::City& city);

    ferun::gui::TextBox* getNameTextBox() const { return nameTextBox; }
    ferun::gui::Button* getNextButton() const { return nextButton; }
    ferun::gui::Button* getPreviousButton() const { return previousButton; }

private:
    SelectionController& getSelectionController() const;
    void rename();

    WorldHUD& worldHUD;
    ferun::gui::TextBox* nameTextBox = nullptr;
    ferun::gui::Button* nextButton = nullptr;
    ferun::gui::Button* previousButton = nullptr;
};

} // namespace brennix::gui::world
