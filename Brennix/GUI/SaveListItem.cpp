#include "Brennix/GUI/SaveListItem.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/GUI.h"

#include <utility>

namespace brennix::gui {

namespace {

// A line of its own look where the GUI has it: the screens' lists break a long line in two.
ferun::core::Blueprint* saveListItemBlueprint(ferun::gui::GUI& gui)
{
    ferun::core::BlueprintManager& blueprints = gui.getBlueprintManager();
    ferun::core::Blueprint* own = blueprints.find("SaveListItem");
    return own != nullptr ? own : blueprints.find("LabeledListItem");
}

} // namespace

SaveListItem::SaveListItem(ferun::gui::GUI& gui, std::filesystem::path path, bool folder, bool loadable)
    : ferun::gui::LabeledListItem(gui, saveListItemBlueprint(gui)), path(std::move(path)), folder(folder),
      loadable(loadable)
{
    setName(this->path.string());
}

SaveListItem::~SaveListItem() = default;

} // namespace brennix::gui
