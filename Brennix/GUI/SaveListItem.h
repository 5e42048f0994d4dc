#pragma once

#include "Ferun/GUI/LabeledListItem.h"

#include <filesystem>

namespace brennix::gui {

// One line of the save screens' file list: a folder or a save, with the path it stands for and
// whether it may be loaded (a save of another version, or one that does not read, may not).
class SaveListItem : public ferun::gui::LabeledListItem {
public:
    SaveListItem(ferun::gui::GUI& gui, std::filesystem::path path, bool folder, bool loadable);
    ~SaveListItem() override;

    const std::filesystem::path& getPath() const { return path; }
    bool isFolder() const { return folder; }
    bool isLoadable() const { return loadable; }

private:
    std::filesystem::path path;
    bool folder;
    bool loadable;
};

} // namespace brennix::gui
