#pragma once

#include "Brennix/GUI/World/FullScreenView.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/ListListener.h"

#include <memory>
#include <string>
#include <vector>

namespace ferun::gui {
class Button;
class Image;
class Label;
class List;
class ScrollableContainer;
} // namespace ferun::gui
namespace brennix::world {
class Resource;
}
namespace brennix::gui {
class GUI;
namespace tip {
class Tip;
}
} // namespace brennix::gui

namespace brennix::gui::world {

// The in-game encyclopaedia over the whole screen: a folder tree of every shown building,
// faction, feature, item, tip, trait, unit and weapon of the running game (buildings and units
// grouped by faction) and the chosen entry's heading, icon, picture and text. Buildings, units,
// items and weapons are described by a throw-away object made in a temporary scope of the
// world, so their numbers follow this game's rules; nothing made for it lasts.
class CompendiumHUD : public FullScreenView, public ferun::gui::ListListener {
public:
    class FolderListItem;

    // An entry of the tree; it shows its details when the compendium's list selects it. The
    // compendium hears the list for its entries: an entry may wait in the GUI's deletion queue
    // after the list has gone.
    class CompendiumListItem : public ferun::gui::LabeledListItem {
    public:
        CompendiumListItem(CompendiumHUD& compendium, FolderListItem* parentFolder);

        virtual void showDetails() = 0;

        FolderListItem* getParentFolder() const { return parentFolder; }
        void setIndent(float units);

    protected:
        CompendiumHUD& compendium;
        FolderListItem* parentFolder;
    };

    // A folder: folded, it hides what it holds.
    class FolderListItem : public CompendiumListItem {
    public:
        FolderListItem(CompendiumHUD& compendium, FolderListItem* parentFolder);

        void onBlueprintBuilt() override;
        using CompendiumListItem::onMessage;
        void onMessage(const ferun::gui::ComponentHiddenMessage& message) override;
        void showDetails() override;

        void setCaption(const std::string& next);
        void setInfo(const std::string& next) { info = next; }
        // Unfolding unfolds the folders it stands in first.
        void setFolded(bool next);
        void applyFolded();
        void refreshLabel();
        void addChild(CompendiumListItem& child) { children.push_back(&child); }

        bool isFolded() const { return folded; }
        const std::string& getCaption() const { return caption; }
        const std::vector<CompendiumListItem*>& getChildren() const { return children; }

    private:
        std::string caption;
        std::string info;
        bool folded = true;
        std::vector<CompendiumListItem*> children;
    };

    // One data type, described by its info hint or by a throw-away object of the type.
    class ResourceListItem : public CompendiumListItem {
    public:
        enum class Kind { plain, building, unit, item, weapon };

        ResourceListItem(CompendiumHUD& compendium, FolderListItem& parentFolder,
                         const brennix::world::Resource& resource, Kind kind);
        void showDetails() override;
        // The text shown for the type.
        std::string getDescription() const;

        const brennix::world::Resource& getResource() const { return resource; }

    private:
        const brennix::world::Resource& resource;
        Kind kind;
    };

    // One tutorial tip, red until the player has seen it.
    class TipListItem : public CompendiumListItem {
    public:
        TipListItem(CompendiumHUD& compendium, FolderListItem& parentFolder, int index);
        ~TipListItem() override;
        void showDetails() override;

        int getIndex() const;
        const tip::Tip& getTip() const { return *tip; }

    private:
        // The plain tip of the number: its texts and whether it was shown.
        std::unique_ptr<tip::Tip> tip;
    };

    static constexpr int tipCount = 57;

    explicit CompendiumHUD(GUI& gui);
    ~CompendiumHUD() override;

    void onBlueprintBuilt() override;

    using FullScreenView::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;

    // The tree again from the world's types; the selected place is chosen again.
    void rebuild();
    // Hides the compendium and brings the world HUD back.
    void close() override;
    // Shows the details of an entry (its folders unfolded) and the text from its top.
    void showEntry(const std::string& heading, const std::string& iconName, const std::string& text,
                   const std::string& imageName);

    ferun::gui::List* getList() const { return list; }
    ferun::gui::Label* getHeadingLabel() const { return headingLabel; }
    ferun::gui::Label* getInfoLabel() const { return infoLabel; }
    ferun::gui::Image* getIcon() const { return icon; }
    ferun::gui::Image* getImage() const { return image; }
    ferun::gui::Button* getOKButton() const { return okButton; }
    ferun::gui::ScrollableContainer* getInfoContainer() const { return infoContainer; }

private:
    FolderListItem& addFolder(const std::string& name, const std::string& title);

    ferun::gui::Label* headingLabel = nullptr;
    ferun::gui::Image* icon = nullptr;
    ferun::gui::Image* image = nullptr;
    ferun::gui::ScrollableContainer* infoContainer = nullptr;
    ferun::gui::Label* infoLabel = nullptr;
    ferun::gui::List* list = nullptr;
    ferun::gui::Button* okButton = nullptr;
};

} // namespace brennix::gui::world
