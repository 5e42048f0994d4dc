#pragma once

#include "Brennix/GUI/World/FullScreenView.h"
#include "Brennix/World/Message/WorldListener.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace ferun::gui {
class Button;
class Image;
class ScrollableContainer;
} // namespace ferun::gui
namespace brennix::world {
class Player;
class World;
} // namespace brennix::world
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class ResearchTierContainer;
class TechnologyListItem;

// The research tree over the whole screen: the controlled player's technologies tier by tier
// from left to right, each available, locked, researched or queued. A click chooses the one
// technology to research next; OK hands that queue to the world on the host, or asks the host
// for it on a joined machine. What is chosen lives only here until OK. Dragging the tree
// sideways scrolls it, and a drag never chooses the technology under the pointer.
class ResearchHUD : public FullScreenView, public brennix::world::WorldListener {
public:
    // A drag starts to scroll once the pointer has moved this far sideways.
    static constexpr float dragThreshold = 8.0f;

    explicit ResearchHUD(GUI& gui);
    ~ResearchHUD() override;

    void onBlueprintBuilt() override;
    bool processInput() override;

    using FullScreenView::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::SendingCreationMessagesCompleteMessage& message) override;
    // The game the tree showed is gone (a load, the way to the menu): the tree and what was
    // chosen in it go with it, and an open screen closes, so that no OK hands the next game the
    // technologies of the last.
    void onMessage(const brennix::world::WorldDestroyedMessage& message) override;

    // The tree again from the controlled player's research; the queue from the research's.
    void rebuild();
    // Hides the screen, hands the chosen queue over and brings the world HUD back.
    void confirm();
    // The scroll position the scene's build asked for, now on the main thread.
    void refresh() override;

    // The item of the upgrade of that name; null when none is shown.
    TechnologyListItem* findTechnologyListItem(const std::string& upgradeName) const;
    const std::vector<std::unique_ptr<TechnologyListItem>>& getTechnologyListItems() const { return items; }
    const std::vector<ResearchTierContainer*>& getTierContainers() const { return tiers; }
    const std::vector<TechnologyListItem*>& getQueue() const { return queue; }
    // The part that holds the tree and scrolls it.
    ferun::gui::ScrollableContainer* getTreeContainer() const { return treeContainer; }
    ferun::gui::Button* getOKButton() const { return okButton; }

private:
    void select(TechnologyListItem& item);
    void destroyTree();

    brennix::world::World& world;
    std::vector<std::unique_ptr<ferun::gui::Component>> columns;
    std::vector<ResearchTierContainer*> tiers;
    std::vector<std::unique_ptr<TechnologyListItem>> items;
    std::vector<TechnologyListItem*> queue;
    float dragDistance = -1.0f;
    // The scene's build re-announces the world on its own thread: the scroll bar is reset on
    // the main thread once the build has been joined.
    std::atomic<bool> scrollResetWanted = false;
    ferun::gui::Image* headlineBarImage = nullptr;
    ferun::gui::Button* okButton = nullptr;
    ferun::gui::ScrollableContainer* treeContainer = nullptr;
};

} // namespace brennix::gui::world
