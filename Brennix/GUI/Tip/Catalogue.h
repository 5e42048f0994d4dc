#pragma once

#include <memory>
#include <vector>

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::tip {

class Tip;

// Every tip, once, in the order the tip panel asks them: what the player looks at comes before
// what the player does, the first steps before the later ones. A new tip is one class and one
// line here.
std::vector<std::unique_ptr<Tip>> createCatalogue(GUI& gui);

} // namespace brennix::gui::tip
