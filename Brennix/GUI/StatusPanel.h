#pragma once

#include "Ferun/GUI/Panel.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ferun::gui {
class Button;
class Image;
class Label;
} // namespace ferun::gui

namespace brennix::gui {

class GUI;

// The game's one modal message box: a message with OK and cancel buttons, an error, a prompt
// that waits for input, or a progress note with a turning spinner. A message that waits for
// its OK button is never replaced: later ones are dropped until the user closed it.
class StatusPanel : public ferun::gui::Panel {
public:
    struct Parameters {
        std::function<void()> onCancel;
        std::string okCaption;
        std::function<void()> onOK;
        std::string okHint;
        std::function<void()> onInput;
        std::string text;
        std::string title;
        std::uint32_t width = 420;
    };

    struct PromptParameters {
        std::function<void()> onInput;
        std::string text;
        bool showOK = false;
        bool showCancel = false;
        bool showSpinner = false;
        std::string title;
    };

    explicit StatusPanel(GUI& gui);
    ~StatusPanel() override;

    void onBlueprintBuilt() override;
    bool processInput() override;
    void setVisible(bool value, bool notify = true, bool withEffects = true) override;
    void update(double seconds) override;
    using ferun::gui::Panel::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;

    void show(const Parameters& parameters);
    void showError(const std::string& title, const std::string& text);
    void showPrompt(const PromptParameters& parameters);
    void showProgress(const std::string& text, bool cancellable);
    // Hides the panel unless a message waits for its OK button.
    void hideProgress();

    // Visible with its OK button: later messages are dropped.
    bool isBlocked() const;
    ferun::gui::Button* getCancelButton() const { return cancelButton; }
    ferun::gui::Button* getOKButton() const { return okButton; }
    ferun::gui::Label* getInfoLabel() const { return infoLabel; }
    ferun::gui::Image* getSpinnerImage() const { return spinnerImage; }

private:
    // The steps every show operation starts with; false when the panel is blocked.
    bool begin(std::uint32_t width);
    void finish(bool progressive);
    void setOKButton(const std::string& caption, const std::string& hint, bool visible);

    GUI& gameGUI;
    ferun::gui::Button* cancelButton = nullptr;
    std::function<void()> onCancel;
    std::function<void()> onInput;
    ferun::gui::Container* infoContainer = nullptr;
    ferun::gui::Label* infoLabel = nullptr;
    ferun::gui::Button* okButton = nullptr;
    std::function<void()> onOK;
    ferun::gui::Image* spinnerImage = nullptr;
};

} // namespace brennix::gui
