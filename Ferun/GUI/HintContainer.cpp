#include "Ferun/GUI/HintContainer.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/GUI/AbsoluteLayout.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Surface.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

#include <algorithm>

namespace ferun::gui {

HintContainer::HintContainer(GUI& gui)
    : Container(gui), surface(std::make_unique<Surface>(gui)), content(std::make_unique<Container>(gui))
{
    timer.stop();
    setName("HintContainer");
    // The surface spans the container; the content keeps its margins, from the top left.
    setLayout(std::make_unique<AbsoluteLayout>());
    surface->setName("surface");
    surface->setPreferredSize(ferun::core::Vector(fillParent, fillParent, 0, 1));
    addChild(*surface);
    // Blueprints reach the content through keys such as "content.maxSize".
    content->setName("content");
    addChild(*content);
    content->setPreferredSize(ferun::core::Vector(wrapContent, wrapContent, 0, 1));
    setPreferredSize(ferun::core::Vector(wrapContent, wrapContent, 0, 1));
    setInteractive(false);
    setStayOnTop(true);
    setVisible(false, false, false);
    // It follows the cursor every frame.
    setProgressive(true);
    if (ferun::core::Blueprint* blueprint = gui.getBlueprintManager().find("HintContainer")) {
        setBlueprint(blueprint);
    }
}

HintContainer::~HintContainer()
{
    content->removeAllChildren();
    setHintComponentValue(nullptr);
}

void HintContainer::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "displacement") {
        displacement = ferun::core::Vector();
        displacement = getNodeText(node);
    } else if (key == "showDelay") {
        setShowDelay(ferun::core::toDouble(getNodeText(node)));
    } else if (!deserializeMemberNode(node, content.get()) && !deserializeMemberNode(node, surface.get())) {
        Container::deserializeNode(node);
    }
}

void HintContainer::setShowDelay(double seconds)
{
    showDelay = seconds;
    timer.setDuration(seconds);
}

void HintContainer::setEnabled(bool value)
{
    enabled = value;
    if (!value) {
        setVisible(false, true, true);
    }
}

void HintContainer::setHintComponent(Component* hint)
{
    if (!enabled || hint == getHintComponent()) {
        return;
    }
    if (hint != nullptr) {
        hint->removeFromParent();
        // The content's limit holds whatever the hint asks for: a hint wider than the content
        // would be laid out on a row of its own below the surface, its text drawn on the map
        // under an empty box.
        ferun::core::Vector limit = hint->getMaxSize();
        const ferun::core::Vector& contentLimit = content->getMaxSize();
        if (contentLimit.x > 0 && (limit.x <= 0 || limit.x > contentLimit.x)) {
            limit.x = contentLimit.x;
        }
        if (contentLimit.y > 0 && (limit.y <= 0 || limit.y > contentLimit.y)) {
            limit.y = contentLimit.y;
        }
        if (!(limit == hint->getMaxSize())) {
            hint->setMaxSize(limit);
        }
        hint->setPreferredSize(ferun::core::Vector(wrapContent, wrapContent, 0, 1));
        hint->setRearrangeRequired(true);
        hint->rearrange();
        const ferun::core::Vector& measured = hint->getSize();
        if (measured.x == 0 && measured.y == 0 && measured.z == 0) {
            hint = nullptr;
        }
    }
    Component* shown = getHintComponent();
    if (hint == nullptr && shown != nullptr) {
        setVisible(false, true, true);
        timer.stop();
        timer.setDuration(0);
    }
    if (shown != nullptr) {
        content->removeAllChildren();
        content->setRearrangeRequired(false);
    }
    setHintComponentValue(hint);
    if (hint != nullptr) {
        content->addChild(*hint);
        rearrange();
        followCursor();
        if (!timer.isRunning()) {
            timer.reset();
            timer.start();
        }
    }
}

void HintContainer::forget(Component& component)
{
    if (getHintComponent() == &component) {
        content->removeAllChildren();
        setHintComponentValue(nullptr);
        setVisible(false, false, false);
        timer.stop();
    }
}

void HintContainer::followCursor()
{
    const ferun::core::Vector& cursor = getInput().getMouse().getCursorPosition();
    ferun::core::Vector at(cursor.x + displacement.x, cursor.y + displacement.y, cursor.z + displacement.z, cursor.w);
    // A hint that would cross the screen's right or bottom edge stands on the cursor's other side
    // instead, and never beyond the screen's top left.
    const ferun::core::Vector& size = getSize();
    const ferun::core::Vector& screen = gui.getSize();
    if (at.x + size.x > screen.x) {
        at.x = std::min(cursor.x - displacement.x, screen.x) - size.x;
    }
    if (at.y + size.y > screen.y) {
        at.y = std::min(cursor.y - displacement.y, screen.y) - size.y;
    }
    at.x = std::max(at.x, 0.0f);
    at.y = std::max(at.y, 0.0f);
    setPreferredPosition(at);
    updatePosition();
}

void HintContainer::update(double seconds)
{
    if (!enabled) {
        return;
    }
    timer.update(seconds);
    if (timer.isTriggered()) {
        if (effect::EffectModel* model = getEffectModel()) {
            gui.getEffectManager().stopEffect(*model);
            setVisible(true, true, false);
        } else {
            bringToFront();
            setVisible(true, true, true);
        }
        timer.stop();
    }
    followCursor();
}

void HintContainer::onEffectEnded(effect::Effect& ended)
{
    Container::onEffectEnded(ended);
    timer.setDuration(showDelay);
}

} // namespace ferun::gui
