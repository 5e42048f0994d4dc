#include "Brennix/GUI/Support/LayoutCheck.h"

#include "Ferun/Core/Blueprint.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/Cinematic.h"
#include "Ferun/GUI/CompressedFlowLayout.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/ContentContainer.h"
#include "Ferun/GUI/DropList.h"
#include "Ferun/GUI/FlowLayout.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/HintContainer.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabelStyle.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ListItem.h"
#include "Ferun/GUI/Panel.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/ScrollableContainer.h"
#include "Ferun/GUI/Surface.h"
#include "Ferun/GUI/TextBox.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

namespace brennix::test {

namespace {

using ferun::core::Box;
using ferun::core::Vector;
using ferun::gui::Component;
using ferun::gui::Container;

// Half a unit either way is rounding, not a fault.
constexpr float layoutSlack = 0.5f;
// A line's height holds the font's spacing below the glyphs: a line this much taller than its
// label still shows all of its text.
constexpr float lineSlack = 2.0f;
// Two parts that share a strip this thin only touch.
constexpr float overlapSlack = 1.0f;
// Text nearer to the screen's edge than this touches it.
constexpr float edgeMargin = 2.0f;
// A background fainter than this shows what lies behind it through the text.
constexpr float opaqueAlpha = 0.5f;

// The class without its namespaces.
std::string layoutClassName(const Component& component)
{
    const std::type_info& type = typeid(component);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                       std::free);
    std::string name = status == 0 && demangled != nullptr ? demangled.get() : type.name();
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// A component by its name; an unnamed one by its class, a label also by the string its caption
// names (its place among its siblings changes whenever one is brought to the front).
std::string layoutSegment(const Component& component)
{
    if (!component.getName().empty()) {
        return component.getName();
    }
    std::string segment = layoutClassName(component);
    if (const auto* label = dynamic_cast<const ferun::gui::Label*>(&component)) {
        const std::string caption = label->getCaption().toUTF8();
        const std::string opening = "<string name='";
        const std::size_t start = caption.find(opening);
        const std::size_t end = start == std::string::npos ? start : caption.find('\'', start + opening.size());
        if (end != std::string::npos) {
            segment += "[" + caption.substr(start + opening.size(), end - start - opening.size()) + "]";
        }
    }
    return segment;
}

bool isEmptyBox(const Box& box) { return box.getMax().x <= box.getMin().x || box.getMax().y <= box.getMin().y; }

Box intersection(const Box& a, const Box& b)
{
    return Box(Vector(std::max(a.getMin().x, b.getMin().x), std::max(a.getMin().y, b.getMin().y), 0, 1),
               Vector(std::min(a.getMax().x, b.getMax().x), std::min(a.getMax().y, b.getMax().y), 0, 1));
}

Box unionOf(const Box& a, const Box& b)
{
    if (isEmptyBox(a)) {
        return b;
    }
    if (isEmptyBox(b)) {
        return a;
    }
    return Box(Vector(std::min(a.getMin().x, b.getMin().x), std::min(a.getMin().y, b.getMin().y), 0, 1),
               Vector(std::max(a.getMax().x, b.getMax().x), std::max(a.getMax().y, b.getMax().y), 0, 1));
}

bool isInside(const Box& inner, const Box& outer)
{
    return inner.getMin().x >= outer.getMin().x - layoutSlack && inner.getMin().y >= outer.getMin().y - layoutSlack &&
           inner.getMax().x <= outer.getMax().x + layoutSlack && inner.getMax().y <= outer.getMax().y + layoutSlack;
}

bool overlaps(const Box& a, const Box& b)
{
    const Box common = intersection(a, b);
    return common.getMax().x - common.getMin().x > overlapSlack && common.getMax().y - common.getMin().y > overlapSlack;
}

std::string boxText(const Box& box)
{
    std::ostringstream text;
    text << "(" << std::lround(box.getMin().x) << ", " << std::lround(box.getMin().y) << ")-("
         << std::lround(box.getMax().x) << ", " << std::lround(box.getMax().y) << ")";
    return text.str();
}

std::string sizeText(float width, float height)
{
    return std::to_string(std::lround(width)) + " x " + std::to_string(std::lround(height));
}

// Shown here: visible, and not fading in or out (an effect draws it then, from a picture).
bool isPresent(const Component& component) { return component.isVisible() && component.getEffectModel() == nullptr; }

bool isPlainContainer(const Component& component) { return typeid(component) == typeid(Container); }

bool isPlainComponent(const Component& component) { return typeid(component) == typeid(Component); }

std::string captionOf(const ferun::gui::Label& label)
{
    std::string text = label.getCaption().toUTF8();
    if (text.size() > 60) {
        text = text.substr(0, 57) + "...";
    }
    return text;
}

// What the component draws of its own, without its children.
bool drawsItself(const Component& component)
{
    if (const auto* label = dynamic_cast<const ferun::gui::Label*>(&component)) {
        return !label->getCaption().empty() && label->getTextWidth() > 0;
    }
    if (const auto* image = dynamic_cast<const ferun::gui::Image*>(&component)) {
        return image->getTexture() != nullptr && image->getColor().a > 0;
    }
    if (const auto* surface = dynamic_cast<const ferun::gui::Surface*>(&component)) {
        return surface->getTexture() != nullptr && surface->getColor().a > 0;
    }
    if (dynamic_cast<const Container*>(&component) != nullptr) {
        return false;
    }
    // A widget of its own kind (a picture, a chart, the map's overlays): its whole box.
    return !isPlainComponent(component);
}

// The part of the component's box that it and its shown descendants draw on.
Box drawnBox(const Component& component)
{
    Box drawn;
    if (drawsItself(component)) {
        drawn = component.getBox();
    }
    if (const auto* container = dynamic_cast<const Container*>(&component)) {
        // An open drop list lies over what follows by design; it is checked on its own.
        const auto* dropList = dynamic_cast<const ferun::gui::DropList*>(&component);
        const Component* open = dropList != nullptr ? dropList->getList() : nullptr;
        for (const Component* child : container->getChildren()) {
            if (isPresent(*child) && child != open) {
                drawn = unionOf(drawn, drawnBox(*child));
            }
        }
        if (container->getClipMode() == ferun::gui::ClipMode::Clipped && !isEmptyBox(drawn)) {
            drawn = intersection(drawn, container->getBox());
        }
    }
    return drawn;
}

// An opaque surface or picture under the whole box.
bool isOpaqueCover(const Component& cover, const Box& box)
{
    if (!isPresent(cover) || !isInside(box, cover.getBox())) {
        return false;
    }
    const auto opacity = static_cast<float>(cover.getOpacity());
    if (const auto* surface = dynamic_cast<const ferun::gui::Surface*>(&cover)) {
        return surface->getTexture() != nullptr && surface->getColor().a * opacity >= opaqueAlpha;
    }
    if (const auto* image = dynamic_cast<const ferun::gui::Image*>(&cover)) {
        return image->getTexture() != nullptr && image->getColor().a * opacity >= opaqueAlpha;
    }
    return false;
}

bool hasBackground(const Component& component)
{
    const Box box = component.getBox();
    if (const auto* content = dynamic_cast<const ferun::gui::ContentContainer*>(&component)) {
        if (content->getSurface() != nullptr && isOpaqueCover(*content->getSurface(), box)) {
            return true;
        }
    }
    if (const auto* container = dynamic_cast<const Container*>(&component)) {
        for (const Component* child : container->getChildren()) {
            if (isPresent(*child)) {
                return isOpaqueCover(*child, box);
            }
        }
    }
    return false;
}

// A window of its own over what lies behind it: a modal box, or a panel that shows a title.
bool isDialog(const Component& component)
{
    if (component.isModal() && dynamic_cast<const ferun::gui::ContentContainer*>(&component) != nullptr) {
        return true;
    }
    const auto* panel = dynamic_cast<const ferun::gui::Panel*>(&component);
    const ferun::gui::Label* title = panel != nullptr ? panel->getTitleLabel() : nullptr;
    return title != nullptr && title->isShown() && !title->getCaption().empty();
}

// A bar the pointer can find: something of it is drawn.
bool drawsScrollBar(const ferun::gui::ScrollBar& bar)
{
    const auto* container = static_cast<const Container*>(&bar);
    return std::any_of(container->getChildren().begin(), container->getChildren().end(), [](const Component* part) {
        return isPresent(*part) && drawsItself(*part) && part->getSize().x > 0 && part->getSize().y > 0;
    });
}

// A plain container that spans its whole parent: a transparent layer whose contents stand
// beside those of the other layers.
bool isLayer(const Component& child, const Container& parent)
{
    if (!isPlainContainer(child)) {
        return false;
    }
    const Vector& size = child.getSize();
    const Vector& whole = parent.getSize();
    return std::abs(size.x - whole.x) <= layoutSlack && std::abs(size.y - whole.y) <= layoutSlack;
}

// The parts of a layer that stand on their own: its shown children, those that are layers
// themselves taken apart again.
void collectBlocks(const Container& layer, std::vector<const Component*>& blocks)
{
    for (const Component* child : layer.getChildren()) {
        if (!isPresent(*child)) {
            continue;
        }
        if (isLayer(*child, layer)) {
            collectBlocks(static_cast<const Container&>(*child), blocks);
        } else if (!isEmptyBox(drawnBox(*child))) {
            blocks.push_back(child);
        }
    }
}

const ferun::gui::FlowLayout* findFlow(const Container& container)
{
    const auto* flow = dynamic_cast<const ferun::gui::FlowLayout*>(&container.getLayout());
    if (flow == nullptr || dynamic_cast<const ferun::gui::CompressedFlowLayout*>(flow) != nullptr) {
        return nullptr;
    }
    // A negative gap lays the children over one another on purpose.
    if (flow->getGap().x < 0 || flow->getGap().y < 0) {
        return nullptr;
    }
    return flow;
}

// The visible area of a scrollable container: what it clips is scrolled into view, not lost.
bool isScrolledArea(const Component& component)
{
    for (const Component* at = component.getParent(); at != nullptr; at = at->getParent()) {
        if (const auto* scrollable = dynamic_cast<const ferun::gui::ScrollableContainer*>(at)) {
            return scrollable->getVisibleContentContainer() == &component;
        }
    }
    return false;
}

// A ground text can be read on: a surface or picture no fainter than this, over the scene.
constexpr float groundAlpha = 0.3f;
// A background this small is a swatch, a frame or a field, not a box that holds parts.
constexpr float smallestBox = 40.0f;
// A strip across a box with nothing on it this high, and this share of the box, is room left
// empty.
constexpr float emptyStrip = 48.0f;
constexpr float emptyShare = 1.0f / 3.0f;

// Where the label's text lies: its lines aligned in its box.
Box textExtentOf(const ferun::gui::Label& label)
{
    const Box box = label.getBox();
    const Vector text(label.getTextWidth(), label.getTextHeight(), 0, 1);
    const Vector offset = ferun::core::Aligner::getOffset(text, label.getSize(), label.alignment);
    return Box(Vector(box.getMin().x + offset.x, box.getMin().y + offset.y, 0, 1),
               Vector(box.getMin().x + offset.x + text.x, box.getMin().y + offset.y + text.y, 0, 1));
}

// Text made to stand on the scene itself: every piece of it has a glow around its glyphs.
bool glowsEverywhere(const ferun::gui::Label& label)
{
    bool any = false;
    for (const ferun::gui::Label::Line& line : label.getLines()) {
        for (const ferun::gui::Label::LineItem& item : line) {
            if (!item.isText()) {
                continue;
            }
            any = true;
            if (!item.style.glowColor || item.style.glowColor->a <= 0) {
                return false;
            }
        }
    }
    return any;
}

// What it draws over its whole box that text can be read on: a surface or picture that is not
// too faint, or a clip's frames. Other widgets of their own kind may draw nothing there (the map's
// controllers span the screen and only take input).
bool isGround(const Component& component)
{
    const auto opacity = static_cast<float>(component.getOpacity());
    if (const auto* surface = dynamic_cast<const ferun::gui::Surface*>(&component)) {
        return surface->getTexture() != nullptr && surface->getColor().a * opacity >= groundAlpha;
    }
    if (const auto* image = dynamic_cast<const ferun::gui::Image*>(&component)) {
        return image->getTexture() != nullptr && image->getColor().a * opacity >= groundAlpha;
    }
    return dynamic_cast<const ferun::gui::Cinematic*>(&component) != nullptr;
}

// The part of the box that the parts draw on, a label by its text alone and a list or an area
// that scrolls by its whole box, which is there for what it may hold.
Box inkBox(const Component& component)
{
    if (const auto* label = dynamic_cast<const ferun::gui::Label*>(&component)) {
        return drawsItself(*label) ? textExtentOf(*label) : Box();
    }
    if (dynamic_cast<const ferun::gui::ScrollableContainer*>(&component) != nullptr) {
        return component.getBox();
    }
    if (dynamic_cast<const ferun::gui::Surface*>(&component) == nullptr && drawsItself(component)) {
        return component.getBox();
    }
    Box drawn;
    if (const auto* container = dynamic_cast<const Container*>(&component)) {
        for (const Component* child : container->getChildren()) {
            if (isPresent(*child) && dynamic_cast<const ferun::gui::Surface*>(child) == nullptr) {
                drawn = unionOf(drawn, inkBox(*child));
            }
        }
        if (container->getClipMode() == ferun::gui::ClipMode::Clipped && !isEmptyBox(drawn)) {
            drawn = intersection(drawn, container->getBox());
        }
    }
    return drawn;
}

// A box that holds parts on a background of its own, rather than a field, a button, an entry of
// a list or an area that scrolls, whose room is there for what may come.
bool isHoldingBox(const Component& component)
{
    const auto* content = dynamic_cast<const ferun::gui::ContentContainer*>(&component);
    if (content == nullptr || dynamic_cast<const ferun::gui::ScrollableContainer*>(&component) != nullptr ||
        dynamic_cast<const ferun::gui::TextBox*>(&component) != nullptr ||
        dynamic_cast<const ferun::gui::Button*>(&component) != nullptr ||
        dynamic_cast<const ferun::gui::ListItem*>(&component) != nullptr) {
        return false;
    }
    const ferun::gui::Surface* surface = content->getSurface();
    return surface != nullptr && isPresent(*surface) && isGround(*surface) && component.getSize().x >= smallestBox &&
           component.getSize().y >= smallestBox;
}

} // namespace

std::string toString(const LayoutFault& fault)
{
    return fault.kind + ": " + fault.blueprint + " " + fault.component + ": " + fault.detail;
}

struct LayoutCheck::Walk {
    std::vector<LayoutFault> faults;
    std::ostringstream* dump = nullptr;
    unsigned depth = 0;
    // Parts reported outside their flow: what they hold is outside with them.
    std::vector<const Component*> outside;
    // What the walk has drawn so far that text can stand on, in the order it is drawn.
    std::vector<Box> grounds;

    bool isInsideReported(const Component& component) const
    {
        for (const Component* at = component.getParent(); at != nullptr; at = at->getParent()) {
            if (std::find(outside.begin(), outside.end(), at) != outside.end()) {
                return true;
            }
        }
        return false;
    }

    void add(const std::string& kind, const Component& component, const std::string& detail)
    {
        faults.push_back(LayoutFault{kind, describeBlueprint(component), describe(component), detail});
    }
};

LayoutCheck::LayoutCheck(const ferun::gui::GUI& gui, Options options)
    : gui(gui), options(std::move(options)),
      screen(Vector(0, 0, 0, 1), Vector(gui.getSize().x, gui.getSize().y, 0, 1))
{
}

std::string LayoutCheck::describe(const Component& component)
{
    std::vector<std::string> segments;
    for (const Component* at = &component; at != nullptr && at->getParent() != nullptr; at = at->getParent()) {
        segments.push_back(layoutSegment(*at));
    }
    std::string path;
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
        path += (path.empty() ? "" : "/") + *segment;
    }
    return path;
}

std::string LayoutCheck::describeBlueprint(const Component& component)
{
    for (const Component* at = &component; at != nullptr; at = at->getParent()) {
        if (const ferun::core::Blueprint* blueprint = at->getBlueprint()) {
            return blueprint->getName();
        }
    }
    return "(none)";
}

std::vector<LayoutFault> LayoutCheck::run() const
{
    Walk walk;
    const Box unlimited(Vector(-1e9f, -1e9f, 0, 1), Vector(1e9f, 1e9f, 0, 1));
    for (const Component* child : gui.getChildren()) {
        if (isPresent(*child)) {
            visit(*child, unlimited, false, false, false, walk);
        }
    }
    return std::move(walk.faults);
}

std::string LayoutCheck::dump() const
{
    std::ostringstream text;
    Walk walk;
    walk.dump = &text;
    const Box unlimited(Vector(-1e9f, -1e9f, 0, 1), Vector(1e9f, 1e9f, 0, 1));
    for (const Component* child : gui.getChildren()) {
        if (isPresent(*child)) {
            visit(*child, unlimited, false, false, false, walk);
        }
    }
    return text.str();
}

void LayoutCheck::visit(const Component& component, const Box& clip, bool clipped, bool inScrolledContent,
                        bool reportedOffScreen, Walk& walk) const
{
    const Box box = component.getBox();
    if (walk.dump != nullptr) {
        *walk.dump << std::string(walk.depth * 2, ' ') << layoutSegment(component) << " "
                   << layoutClassName(component) << " " << boxText(box);
        if (const auto* label = dynamic_cast<const ferun::gui::Label*>(&component)) {
            *walk.dump << " \"" << captionOf(*label) << "\" text " << sizeText(label->getTextWidth(), label->getTextHeight())
                       << (label->isCut() ? " cut" : "");
        }
        if (const auto* scrollable = dynamic_cast<const ferun::gui::ScrollableContainer*>(&component)) {
            const Component* area = scrollable->getVisibleContentContainer();
            const Component* content = scrollable->getScrollableContent();
            if (area != nullptr && content != nullptr) {
                *walk.dump << " area " << sizeText(area->getSize().x, area->getSize().y) << " content "
                           << sizeText(content->getSize().x, content->getSize().y);
            }
        }
        *walk.dump << "\n";
    }
    if (!reportedOffScreen && !isEmptyBox(drawnBox(component))) {
        // Its own box: a part of it that reaches beyond is named itself.
        Box shown = box;
        if (clipped && !isEmptyBox(shown)) {
            shown = intersection(shown, clip);
        }
        if (!isEmptyBox(shown) && !isInside(shown, screen)) {
            walk.add("off screen", component,
                     "drawn at " + boxText(shown) + " on a screen of " + sizeText(screen.getMax().x, screen.getMax().y));
            reportedOffScreen = true;
        }
    }
    checkLabel(component, clip, clipped, inScrolledContent, walk);
    checkBareText(component, clip, clipped, walk);
    noteGround(component, clip, clipped, walk);
    checkEmptyBox(component, walk);
    checkBackground(component, walk);
    checkScrolling(component, clip, clipped, walk);
    const auto* container = dynamic_cast<const Container*>(&component);
    if (container == nullptr) {
        return;
    }
    checkFlow(*container, walk);
    checkOverlap(*container, walk);
    Box childClip = clip;
    bool childClipped = clipped;
    const auto* dropList = dynamic_cast<const ferun::gui::DropList*>(&component);
    if (dropList != nullptr && dropList->getList() != nullptr && dropList->getList()->isVisible()) {
        // The open list is drawn over everything, outside the box.
        childClipped = false;
    } else if (container->getClipMode() == ferun::gui::ClipMode::Clipped) {
        childClip = clipped ? intersection(clip, box) : box;
        childClipped = true;
    } else if (container->getClipMode() == ferun::gui::ClipMode::Unclipped) {
        childClipped = false;
    }
    ++walk.depth;
    for (const Component* child : container->getChildren()) {
        if (!isPresent(*child)) {
            continue;
        }
        visit(*child, childClip, childClipped, inScrolledContent || isScrolledArea(*child), reportedOffScreen, walk);
    }
    --walk.depth;
}

void LayoutCheck::checkLabel(const Component& component, const Box& clip, bool clipped, bool inScrolledContent,
                             Walk& walk) const
{
    const auto* label = dynamic_cast<const ferun::gui::Label*>(&component);
    if (label == nullptr || label->getCaption().empty() || label->getLines().empty()) {
        return;
    }
    const Vector& size = label->getSize();
    const float width = label->getTextWidth();
    const float height = label->getTextHeight();
    if (width <= 0) {
        return;
    }
    const std::string caption = "\"" + captionOf(*label) + "\"";
    if (width > size.x + layoutSlack || height > size.y + lineSlack) {
        walk.add("text", component,
                 caption + " takes " + sizeText(width, height) + " in a label of " + sizeText(size.x, size.y));
        return;
    }
    if (label->isCut()) {
        const std::string path = describe(component);
        const bool allowed = std::any_of(options.shortenedByDesign.begin(), options.shortenedByDesign.end(),
                                         [&](const std::string& part) { return path.find(part) != std::string::npos; });
        if (!allowed) {
            walk.add("text", component, caption + " is shortened to fit " + sizeText(size.x, size.y));
            return;
        }
    }
    const Box box = label->getBox();
    const Container* parent = label->getParent();
    if (parent != nullptr && !isInside(box, parent->getBox()) && findFlow(*parent) == nullptr) {
        // A flow reports the parts it places outside itself.
        walk.add("text", component, caption + " at " + boxText(box) + " runs out of its container at " +
                                        boxText(parent->getBox()));
        return;
    }
    if (clipped && !inScrolledContent && !isInside(box, clip)) {
        walk.add("text", component, caption + " at " + boxText(box) + " is cut to " + boxText(intersection(box, clip)));
        return;
    }
    if (box.getMin().x < edgeMargin || box.getMin().y < edgeMargin || box.getMax().x > screen.getMax().x - edgeMargin ||
        box.getMax().y > screen.getMax().y - edgeMargin) {
        // Only the text's own extent counts: a label may span a bar that runs along the edge.
        const Vector offset =
            ferun::core::Aligner::getOffset(Vector(width, height, 0, 1), size, label->alignment);
        const Box text(Vector(box.getMin().x + offset.x, box.getMin().y + offset.y, 0, 1),
                       Vector(box.getMin().x + offset.x + width, box.getMin().y + offset.y + height, 0, 1));
        // What a clipping ancestor leaves of it: scrolled text beyond its area is not drawn.
        const Box shown = clipped ? intersection(text, clip) : text;
        if (!isEmptyBox(shown) && !isEmptyBox(intersection(shown, screen)) &&
            (shown.getMin().x < edgeMargin || shown.getMin().y < edgeMargin ||
             shown.getMax().x > screen.getMax().x - edgeMargin || shown.getMax().y > screen.getMax().y - edgeMargin)) {
            walk.add("off screen", component, caption + " at " + boxText(shown) + " touches the screen's edge");
        }
    }
}

void LayoutCheck::noteGround(const Component& component, const Box& clip, bool clipped, Walk& walk) const
{
    if (!isGround(component)) {
        return;
    }
    const Box box = clipped ? intersection(component.getBox(), clip) : component.getBox();
    if (!isEmptyBox(box)) {
        walk.grounds.push_back(box);
    }
}

void LayoutCheck::checkBareText(const Component& component, const Box& clip, bool clipped, Walk& walk) const
{
    const auto* label = dynamic_cast<const ferun::gui::Label*>(&component);
    if (label == nullptr || !drawsItself(*label) || glowsEverywhere(*label)) {
        return;
    }
    const Box text = clipped ? intersection(textExtentOf(*label), clip) : textExtentOf(*label);
    if (isEmptyBox(text)) {
        return;
    }
    // Drawn before the label, under it: a ground that holds the whole text.
    const bool onGround = std::any_of(walk.grounds.begin(), walk.grounds.end(),
                                      [&](const Box& ground) { return isInside(text, ground); });
    if (!onGround) {
        walk.add("bare text", component,
                 "\"" + captionOf(*label) + "\" at " + boxText(text) +
                     " stands on nothing drawn under it, without a glow of its own");
    }
}

void LayoutCheck::checkEmptyBox(const Component& component, Walk& walk) const
{
    if (!isHoldingBox(component)) {
        return;
    }
    const auto& content = static_cast<const ferun::gui::ContentContainer&>(component);
    const Box box = content.getSurface()->getBox();
    Box ink;
    for (const Component* child : content.getChildren()) {
        if (isPresent(*child) && child != content.getSurface()) {
            ink = unionOf(ink, inkBox(*child));
        }
    }
    ink = isEmptyBox(ink) ? ink : intersection(ink, box);
    const std::string where = " on its background at " + boxText(box);
    if (isEmptyBox(ink)) {
        walk.add("empty box", component, "nothing is drawn" + where);
        return;
    }
    // Across the box only: a column kept for what a choice shows beside a list is a layout's own.
    const float height = box.getMax().y - box.getMin().y;
    const struct Strip {
        const char* side;
        float length;
    } strips[] = {{"above", ink.getMin().y - box.getMin().y}, {"below", box.getMax().y - ink.getMax().y}};
    for (const Strip& strip : strips) {
        if (strip.length >= emptyStrip && strip.length >= height * emptyShare) {
            walk.add("empty box", component,
                     "a strip of " + std::to_string(std::lround(strip.length)) + " is empty " + strip.side +
                         " what is drawn at " + boxText(ink) + where);
            return;
        }
    }
}

void LayoutCheck::checkBackground(const Component& component, Walk& walk) const
{
    if (const auto* dropList = dynamic_cast<const ferun::gui::DropList*>(&component)) {
        const ferun::gui::List* list = dropList->getList();
        if (list != nullptr && isPresent(*list) && !hasBackground(*list)) {
            walk.add("background", *list, "the open list has no opaque background");
        }
        return;
    }
    if (&component == gui.getHintContainer()) {
        if (!hasBackground(component)) {
            walk.add("background", component, "the hint has no opaque background");
        }
        return;
    }
    if (isDialog(component) && !hasBackground(component)) {
        walk.add("background", component, "the dialog has no opaque background");
    }
}

void LayoutCheck::checkScrolling(const Component& component, const Box& clip, bool clipped, Walk& walk) const
{
    const auto* scrollable = dynamic_cast<const ferun::gui::ScrollableContainer*>(&component);
    if (scrollable == nullptr || scrollable->getScrollableContent() == nullptr ||
        scrollable->getVisibleContentContainer() == nullptr) {
        return;
    }
    const ferun::gui::ContentContainer& area = *scrollable->getVisibleContentContainer();
    const Vector visible = area.getContent() != nullptr ? area.getContent()->getSize() : area.getSize();
    const Vector& content = scrollable->getScrollableContent()->getSize();
    const auto reachable = [&](const ferun::gui::ScrollBar* bar) {
        if (scrollable->isHideScrollBars() || bar == nullptr || !isPresent(*bar) || bar->getSize().x <= 0 ||
            bar->getSize().y <= 0 || !drawsScrollBar(*bar)) {
            return false;
        }
        const Box barBox = bar->getBox();
        return isInside(barBox, screen) && (!clipped || isInside(barBox, clip));
    };
    // A bar shown over a page and total it measured before the content grew stops short of the end.
    const auto shortOfTheEnd = [&](const ferun::gui::ScrollBar& bar, float hidden) {
        const std::uint32_t range = bar.getTotal() > bar.getPage() ? bar.getTotal() - bar.getPage() : 0;
        // The bar counts whole pixels.
        return static_cast<float>(range) + 1.0f < hidden;
    };
    if (content.y > visible.y + layoutSlack && !reachable(scrollable->getVerticalScrollBar())) {
        walk.add("scroll", component,
                 "content " + sizeText(content.x, content.y) + " is taller than the visible " +
                     sizeText(visible.x, visible.y) + " without a vertical scroll bar");
    } else if (content.y > visible.y + layoutSlack &&
               shortOfTheEnd(*scrollable->getVerticalScrollBar(), content.y - visible.y)) {
        const ferun::gui::ScrollBar& bar = *scrollable->getVerticalScrollBar();
        walk.add("scroll", component,
                 "content " + sizeText(content.x, content.y) + " in the visible " + sizeText(visible.x, visible.y) +
                     " has a vertical bar of page " + std::to_string(bar.getPage()) + " and total " +
                     std::to_string(bar.getTotal()) + ", which stops short of its end");
    }
    // A list scrolls along its entries only: one wider than the list is cut, a bar or not.
    if (content.x > visible.x + layoutSlack && dynamic_cast<const ferun::gui::List*>(scrollable) != nullptr) {
        walk.add("scroll", component,
                 "entries " + sizeText(content.x, content.y) + " are wider than the list's visible " +
                     sizeText(visible.x, visible.y));
    } else if (content.x > visible.x + layoutSlack && !reachable(scrollable->getHorizontalScrollBar())) {
        walk.add("scroll", component,
                 "content " + sizeText(content.x, content.y) + " is wider than the visible " +
                     sizeText(visible.x, visible.y) + " without a horizontal scroll bar");
    }
}

void LayoutCheck::checkFlow(const Container& container, Walk& walk) const
{
    const ferun::gui::FlowLayout* flow = findFlow(container);
    if (flow == nullptr) {
        return;
    }
    const Box box = container.getBox();
    const std::vector<Component*>& children = container.getChildren();
    for (const Component* child : children) {
        if (!isPresent(*child)) {
            continue;
        }
        // The child's own box: what its parts draw beyond it is theirs to answer for.
        const Box drawn = drawsItself(*child) || dynamic_cast<const Container*>(child) != nullptr ? child->getBox() : Box();
        if (isEmptyBox(drawn) || isInside(drawn, box) || walk.isInsideReported(*child)) {
            continue;
        }
        walk.outside.push_back(child);
        if (const auto* label = dynamic_cast<const ferun::gui::Label*>(child)) {
            walk.add("text", *child,
                     "\"" + captionOf(*label) + "\" at " + boxText(drawn) + " runs out of " + boxText(box));
        } else {
            walk.add("scroll", *child,
                     "placed at " + boxText(drawn) + ", outside its flow at " + boxText(box) + " that does not scroll");
        }
    }
    if (flow->isCollapseInvisible()) {
        return;
    }
    const bool rows = flow->getDirection() == ferun::gui::FlowLayout::Direction::LeftToRight;
    const auto shown = [](const Component* other) { return other->isVisible(); };
    const auto firstShown = std::find_if(children.begin(), children.end(), shown);
    const auto lastShown = std::find_if(children.rbegin(), children.rend(), shown);
    if (firstShown == children.end()) {
        return;
    }
    // Once per flow: a list whose folded entries keep their room has many.
    const Component* first = nullptr;
    std::size_t count = 0;
    float room = 0;
    for (auto at = firstShown; at != lastShown.base(); ++at) {
        const Component& child = **at;
        const float length = rows ? child.getSize().x : child.getSize().y;
        if (!child.isVisible() && length > layoutSlack) {
            first = first != nullptr ? first : &child;
            ++count;
            room += length;
        }
    }
    if (first != nullptr) {
        walk.add("gap", container,
                 std::to_string(count) + " hidden part" + (count > 1 ? "s" : "") + " (" + layoutSegment(*first) +
                     (count > 1 ? " and more" : "") + ") keep " + std::to_string(std::lround(room)) +
                     " of room between the shown parts of the flow");
    }
}

void LayoutCheck::checkOverlap(const Container& container, Walk& walk) const
{
    std::vector<std::pair<const Component*, Box>> parts;
    // Which of the container's children a part belongs to: parts of one child are its own affair.
    std::vector<std::size_t> owners;
    const std::vector<Component*>& children = container.getChildren();
    if (findFlow(container) != nullptr) {
        for (std::size_t index = 0; index < children.size(); ++index) {
            if (isPresent(*children[index])) {
                parts.emplace_back(children[index], drawnBox(*children[index]));
                owners.push_back(index);
            }
        }
    } else if (dynamic_cast<const ferun::gui::AbsoluteLayout*>(&container.getLayout()) != nullptr ||
               typeid(container.getLayout()) == typeid(ferun::gui::Layout)) {
        for (std::size_t index = 0; index < children.size(); ++index) {
            if (!isPresent(*children[index]) || !isLayer(*children[index], container)) {
                continue;
            }
            std::vector<const Component*> blocks;
            collectBlocks(static_cast<const Container&>(*children[index]), blocks);
            for (const Component* block : blocks) {
                parts.emplace_back(block, drawnBox(*block));
                owners.push_back(index);
            }
        }
    }
    for (std::size_t first = 0; first < parts.size(); ++first) {
        for (std::size_t second = first + 1; second < parts.size(); ++second) {
            if (owners[first] == owners[second] || !overlaps(parts[first].second, parts[second].second)) {
                continue;
            }
            const Component& over = *parts[second].first;
            if (isDialog(over) && hasBackground(over)) {
                continue;
            }
            walk.add("overlap", over,
                     "drawn at " + boxText(parts[second].second) + " over " + describe(*parts[first].first) + " at " +
                         boxText(parts[first].second));
        }
    }
}

} // namespace brennix::test
