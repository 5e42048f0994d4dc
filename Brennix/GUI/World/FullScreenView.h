#pragma once

#include "Ferun/GUI/Container.h"

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldScreen;

// A view over the whole map in place of the world HUD (the research tree, the quest log, the
// compendium, the trader): a top, a content and a bottom part that fade in and out with it. The
// opener hides the HUD and shows the view; closing fades the parts out and brings the HUD back,
// and the view itself goes once its content has faded. The cancel key closes it as its own way
// out does.
class FullScreenView : public ferun::gui::Container {
public:
    // Registers the parts' slots; the derived view takes its slot of the world screen itself,
    // which checks the view's whole class.
    explicit FullScreenView(GUI& gui);
    ~FullScreenView() override;

    void onBlueprintBuilt() override;
    void setVisible(bool value, bool notify = true, bool withEffects = true) override;
    // The cancel key closes the view, whatever its parts would make of the key.
    bool processInput() override;
    // The view's way out without a choice of its own: what its OK does where OK only closes,
    // and where OK commits a choice (the research queue), a close that commits nothing.
    virtual void close();
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentEffectEndedMessage& message) override;

    WorldScreen& getWorldScreen() const { return worldScreen; }
    ferun::gui::Container* getContentContainer() const { return contentContainer; }

protected:
    // After the blueprint: the view and its parts hidden, without messages or effects.
    void hideAtOnce();
    // The parts fade out and the HUD comes back; without a fade of the content the view goes
    // at once.
    void closeView();

    GUI& gameGUI;
    WorldScreen& worldScreen;
    ferun::gui::Container* bottomContainer = nullptr;
    ferun::gui::Container* contentContainer = nullptr;
    ferun::gui::Container* topContainer = nullptr;
};

} // namespace brennix::gui::world
