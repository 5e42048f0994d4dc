#pragma once

#include "Ferun/Core/Box.h"

#include <functional>
#include <string>
#include <vector>

namespace ferun::gui {
class Component;
class Container;
class GUI;
} // namespace ferun::gui

namespace brennix::test {

// One thing on the screen a player cannot read or reach.
struct LayoutFault {
    // "text", "overlap", "off screen", "background", "scroll", "gap", "empty box" or "bare text".
    std::string kind;
    // The blueprint the component was built from, or that of its nearest ancestor that has one.
    std::string blueprint;
    // The names from the screen's root down to the component; an unnamed one by its class and
    // its place among its parent's children ("Label#2").
    std::string component;
    std::string detail;
};

std::string toString(const LayoutFault& fault);

// Walks every component the GUI shows now (visible up to the root, no effect running on it)
// and finds, in GUI units:
// - text: a label whose text is wider or taller than the label, one shortened with "..." that
//   may not be shortened, or one that a clipping ancestor cuts outside the scrolled content of
//   a scrollable container, or whose text touches the screen's edge;
// - overlap: two siblings whose drawn parts overlap where their container does not layer them
//   on purpose. A flow layout never layers its children (a compressed flow may, by design);
//   an absolute or relative layout lays widgets over one another on purpose, but the plain
//   containers it holds as transparent layers of the whole area must keep their contents
//   apart; a panel with a background over the layers below it is a dialog on purpose;
// - off screen: a component reaching outside the screen where no ancestor clips it;
// - background: an open drop list, a shown hint or a dialog (a modal box, or a panel that shows
//   a title) without an opaque surface under its whole box;
// - scroll: a scrollable container whose content does not fit its visible area on an axis
//   without a scroll bar for that axis that is shown, drawn and on the screen, a list whose
//   entries are wider than it (a list scrolls along its entries only), and a flow that places
//   its children outside itself;
// - gap: a hidden child that keeps its room in a flow between shown children;
// - empty box: a box on a background of its own (a panel, a hint, a frame of parts; not a field,
//   a button, a list's entry or an area that scrolls) on which nothing is drawn, or which leaves
//   a wide strip across it empty above or below what it holds;
// - bare text: text that neither has something drawn under it to stand on (a surface or picture
//   that is not too faint, or a clip) nor glows, such as a label over the map with no panel
//   behind it.
class LayoutCheck {
public:
    struct Options {
        // Labels (by a part of their component path) that shorten their text by design, such
        // as the news in a list of fixed width whose entries open the whole report.
        std::vector<std::string> shortenedByDesign;
    };

    LayoutCheck(const ferun::gui::GUI& gui, Options options);

    std::vector<LayoutFault> run() const;

    // The path as the faults name it.
    static std::string describe(const ferun::gui::Component& component);
    static std::string describeBlueprint(const ferun::gui::Component& component);
    // Every shown component, one line each with its box, for looking into a screen by hand.
    std::string dump() const;

private:
    struct Walk;
    void visit(const ferun::gui::Component& component, const ferun::core::Box& clip, bool clipped,
               bool inScrolledContent, bool reportedOffScreen, Walk& walk) const;
    void checkLabel(const ferun::gui::Component& component, const ferun::core::Box& clip, bool clipped,
                    bool inScrolledContent, Walk& walk) const;
    void checkBackground(const ferun::gui::Component& component, Walk& walk) const;
    // What is drawn under the text that follows, and text that has nothing under it.
    void noteGround(const ferun::gui::Component& component, const ferun::core::Box& clip, bool clipped,
                    Walk& walk) const;
    void checkBareText(const ferun::gui::Component& component, const ferun::core::Box& clip, bool clipped,
                       Walk& walk) const;
    void checkEmptyBox(const ferun::gui::Component& component, Walk& walk) const;
    void checkScrolling(const ferun::gui::Component& component, const ferun::core::Box& clip, bool clipped,
                        Walk& walk) const;
    void checkFlow(const ferun::gui::Container& container, Walk& walk) const;
    void checkOverlap(const ferun::gui::Container& container, Walk& walk) const;

    const ferun::gui::GUI& gui;
    Options options;
    ferun::core::Box screen;
};

} // namespace brennix::test
