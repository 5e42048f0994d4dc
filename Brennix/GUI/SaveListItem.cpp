#include "Brennix/GUI/SaveListItem.h"

#include <utility>

namespace brennix::gui {

SaveListItem::SaveListItem(ferun::gui::GUI& gui, std::filesystem::path path, bool folder, bool loadable)
    : ferun::gui::LabeledListItem(gui), path(std::move(path)), folder(folder), loadable(loadable)
{
    setName(this->path.string());
}

SaveListItem::~SaveListItem() = default;

} // namespace brennix::gui
