#include "Ferun/GUI/Component.h"

#include "Ferun/GUI/Surface.h"

#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/ScopedTimer.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/Effect/EffectModel.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/HintContainer.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace ferun::gui {

namespace {

using ferun::core::Vector;

// A press this close to the previous one is a double press.
constexpr std::int64_t doublePressNanoseconds = 500000000;

bool sameVector(const Vector& a, const Vector& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

Vector readVector(const std::string& text)
{
    Vector vector;
    vector = text;
    return vector;
}

struct SizeWord {
    std::string_view word;
    std::string_view number;
};

// A vector whose text may hold words that stand for numbers ("FillParent WrapContent"): each
// word is replaced by its number, left to right, and the result read. Blueprints give most
// sizes as plain numbers, which are read in place without a copy.
Vector readVectorWithWords(const std::string& value, std::initializer_list<SizeWord> words)
{
    const std::string_view text = value;
    const bool hasWord = std::any_of(words.begin(), words.end(), [text](const SizeWord& entry) {
        return text.find(entry.word) != std::string_view::npos;
    });
    if (!hasWord) {
        return readVector(value);
    }
    std::string replaced;
    for (std::size_t at = 0; at < text.size();) {
        const auto match = std::find_if(words.begin(), words.end(), [&](const SizeWord& entry) {
            return text.substr(at).starts_with(entry.word);
        });
        if (match != words.end()) {
            replaced += match->number;
            at += match->word.size();
        } else {
            replaced += text[at];
            ++at;
        }
    }
    return readVector(replaced);
}

std::int64_t now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The blueprints being extended on this thread, outermost first: a blueprint that comes back
// through its own extensions would otherwise recurse until the stack runs out.
thread_local std::vector<std::string> extendedBlueprints;

} // namespace

Component::Component(GUI& gui) : gui(gui) {}

Component::~Component()
{
    if (!root) {
        if (effectModel != nullptr) {
            gui.getEffectManager().stopEffect(*effectModel);
        }
        removeFromParent();
        if (gui.getFocusedComponent() == this) {
            gui.setFocusedComponent(nullptr);
        }
        gui.removeProgressiveComponent(*this);
        if (HintContainer* hints = gui.getHintContainer()) {
            hints->forget(*this);
        }
        if (hintLabel != nullptr && gui.getHintContainer() != nullptr) {
            gui.getHintContainer()->forget(*hintLabel);
        }
    }
}

void Component::extendBlueprint(const std::string& blueprintName)
{
    if (std::find(extendedBlueprints.begin(), extendedBlueprints.end(), blueprintName) != extendedBlueprints.end()) {
        std::string chain;
        for (const std::string& entry : extendedBlueprints) {
            chain += entry + " -> ";
        }
        FERUN_THROW("Blueprint \"" + blueprintName + "\" extends itself: " + chain + blueprintName + ".");
    }
    ferun::core::Blueprint& blueprint = gui.getBlueprintManager().get(blueprintName, true);
    extendedBlueprints.push_back(blueprintName);
    try {
        blueprint.applyTo(*this);
    } catch (...) {
        extendedBlueprints.pop_back();
        throw;
    }
    extendedBlueprints.pop_back();
}

void Component::deserializeNode(const Node& node)
{
    // Compared as a view: a literal's length is known, so most keys are told apart by their
    // length alone, without a call per comparison (a screen's blueprint has a thousand keys).
    const std::string_view key = getNodeName(node);
    const std::string& value = getNodeText(node);
    if (key == "control") {
        control = value.empty() ? nullptr : &getInput().getControlManager().get(value, true);
    } else if (key == "effect") {
        setEffect(value.empty() ? nullptr : &gui.getEffectManager().get(value, true));
    } else if (key == "extends") {
        extendBlueprint(value);
    } else if (key == "forceHandle") {
        forceHandle = ferun::core::toBool(value);
    } else if (key == "hideEffect") {
        hideEffect = value.empty() ? nullptr : &gui.getEffectManager().get(value, true);
    } else if (key == "hint") {
        setHint(value);
    } else if (key == "interactive") {
        interactive = ferun::core::toBool(value);
    } else if (key == "margin") {
        const std::size_t separator = value.find("; ");
        const Vector near = readVector(separator == std::string::npos ? value : value.substr(0, separator));
        const Vector far = separator == std::string::npos ? near : readVector(value.substr(separator + 2));
        setMargin(near, far);
    } else if (key == "maxSize") {
        setMaxSize(readVector(value));
    } else if (key == "minSize") {
        setMinSize(readVector(value));
    } else if (key == "modal") {
        modal = ferun::core::toBool(value);
    } else if (key == "name") {
        name = value;
    } else if (key == "opacity") {
        opacity = ferun::core::toDouble(value);
    } else if (key == "preferredSize") {
        setPreferredSize(readVectorWithWords(value, {{"FillParent", "-1"}, {"WrapContent", "-2"}}));
    } else if (key == "pressedSound" || key == "releasedSound") {
        ferun::audio::CachedSound* sound = nullptr;
        if (!value.empty() && getAudio() != nullptr) {
            sound = &getAudio()->getCachedSoundManager().get(value, true);
        }
        (key == "pressedSound" ? pressedSound : releasedSound) = sound;
    } else if (key == "progressive") {
        setProgressive(ferun::core::toBool(value));
    } else if (key == "restrictRearrangeToSelf") {
        restrictRearrangeToSelf = ferun::core::toBool(value);
    } else if (key == "restrictedToParent") {
        restrictedToParent = ferun::core::toBool(value);
        updatePosition();
    } else if (key == "showEffect") {
        showEffect = value.empty() ? nullptr : &gui.getEffectManager().get(value, true);
    } else if (key == "stayOnTop") {
        setStayOnTop(ferun::core::toBool(value));
    } else if (key == "visible") {
        setVisible(ferun::core::toBool(value), false, false);
    } else if (key == "weights") {
        setWeights(readVectorWithWords(value, {{"FillAll", "0"}}));
    } else if (getBlueprint() != nullptr) {
        FERUN_LOG_WARNING("Invalid node \"" + std::string(key) + "\" for component \"" + name + "\" with blueprint \"" +
                          getBlueprint()->getName() + "\".");
    } else {
        FERUN_LOG_WARNING("Invalid node \"" + std::string(key) + "\".");
    }
}

std::unique_ptr<Component> Component::createHighlight()
{
    // A surface: a plain component draws nothing, and the highlight would never show.
    return std::make_unique<Surface>(gui, &gui.getBlueprintManager().get("Highlight", true));
}

bool Component::processInput()
{
    if (control != nullptr) {
        if (control->isPressed()) {
            setPressed(true, true);
            pressedByControl = true;
            return true;
        }
        // The release ends the press it belongs to, also when the player let go of a modifier
        // first (Control, then Space); the release of a key that pressed nothing here goes on to
        // the components below, whose control it may end.
        if (pressedByControl && control->isInputReleased()) {
            pressedByControl = false;
            setPressed(false, true);
            return true;
        }
    }
    ferun::input::Mouse& mouse = getInput().getMouse();
    if (mouse.isMouseEvent() && isCursorOver()) {
        gui.setFocusedComponent(this);
        if (mouse.isAnyButtonPressed()) {
            if (mouse.isEventButton(0)) {
                setPressed(true, true);
            } else if (mouse.isEventButton(2)) {
                getListeners().send(ComponentMiddlePressedMessage(*this));
            } else if (mouse.isEventButton(1)) {
                getListeners().send(ComponentRightPressedMessage(*this));
            }
        } else if (mouse.isAnyButtonReleased()) {
            if (mouse.isEventButton(0)) {
                setPressed(false, true);
            } else if (mouse.isEventButton(2)) {
                getListeners().send(ComponentMiddleReleasedMessage(*this));
            } else if (mouse.isEventButton(1)) {
                getListeners().send(ComponentRightReleasedMessage(*this));
            }
        } else if (mouse.isScrolled()) {
            gui.setScrollPending(true);
        }
        return true;
    }
    if (modal) {
        gui.setFocusedComponent(this);
        return true;
    }
    return false;
}

void Component::setPressed(bool value, bool notify)
{
    if (value) {
        if (notify) {
            getListeners().send(ComponentPressedMessage(*this));
            playSound(pressedSound);
        }
        const std::int64_t time = now();
        if (time - lastPressTime > doublePressNanoseconds) {
            lastPressTime = time;
        } else {
            if (notify) {
                getListeners().send(ComponentDoublePressedMessage(*this));
            }
            lastPressTime = 0;
        }
    } else if (notify) {
        getListeners().send(ComponentReleasedMessage(*this));
        playSound(releasedSound);
        if (pressed) {
            getListeners().send(ComponentClickedMessage(*this));
        }
    }
    pressed = value;
}

void Component::setHovered(bool value)
{
    hovered = value;
    if (value) {
        getListeners().send(ComponentHoveredMessage(*this));
    } else {
        getListeners().send(ComponentUnhoveredMessage(*this));
    }
}

void Component::setHighlighted(bool highlighted)
{
    if (!highlighted) {
        if (!keepHighlighted) {
            highlight.reset();
        }
        return;
    }
    if (highlight != nullptr) {
        return;
    }
    highlight = createHighlight();
    highlight->setSize(size);
    highlight->setPreferredPosition(position);
    highlight->updatePosition();
}

void Component::setHint(const std::string& text)
{
    if (text.empty()) {
        setHintComponent(nullptr);
        return;
    }
    if (hintLabel == nullptr) {
        hintLabel = std::make_unique<Label>(gui);
    }
    hintLabel->setCaption(ferun::core::UTF32String(text));
    setHintComponent(hintLabel.get());
}

void Component::setHintComponent(Component* component)
{
    if (isFocused()) {
        gui.setHintComponent(component);
    }
    hintComponent = component;
    getListeners().send(ComponentHintChangedMessage(*this));
}

void Component::setVisible(bool value, bool notify, bool withEffects)
{
    if (value == visible) {
        return;
    }
    if (parent != nullptr && parent->getLayout().isCollapseInvisible()) {
        parent->setRearrangeRequired(true);
    }
    if (!value && withEffects && hideEffect != nullptr) {
        rearrange();
        gui.getEffectManager().startEffect(*hideEffect, *this);
    }
    visible = value;
    if (notify) {
        if (value) {
            getListeners().send(ComponentShownMessage(*this));
        } else {
            getListeners().send(ComponentHiddenMessage(*this));
        }
    }
    if (value && withEffects) {
        effect::Effect* played = showEffect != nullptr ? showEffect : effect;
        if (played != nullptr) {
            rearrange();
            gui.getEffectManager().startEffect(*played, *this);
        }
    }
}

void Component::setEffect(effect::Effect* value)
{
    if (value != nullptr) {
        effect = value;
        if (visible && effectModel == nullptr) {
            rearrange();
            gui.getEffectManager().startEffect(*value, *this);
        }
        return;
    }
    if (effectModel != nullptr && &effectModel->getEffect() == effect) {
        gui.getEffectManager().stopEffect(*effectModel);
    }
    effect = nullptr;
}

void Component::onEffectEnded(effect::Effect& ended)
{
    getListeners().send(ComponentEffectEndedMessage(*this, ended));
}

void Component::onEffectUpdated(effect::Effect& updated)
{
    getListeners().send(ComponentEffectUpdatedMessage(*this, updated));
}

void Component::playSound(ferun::audio::CachedSound* sound)
{
    ferun::audio::Audio* audio = getAudio();
    if (audio == nullptr || sound == nullptr) {
        return;
    }
    if (ferun::audio::CachedSource* source = audio->getSourceFactory().createOneShotSource("Interface", sound)) {
        source->play();
    }
}

void Component::setProgressive(bool value)
{
    if (value == progressive) {
        return;
    }
    progressive = value;
    if (value) {
        gui.addProgressiveComponent(*this);
    } else {
        gui.removeProgressiveComponent(*this);
    }
}

bool Component::isShown() const
{
    for (const Component* current = this; current != nullptr && current->visible;) {
        if (current->effectModel != nullptr) {
            return false;
        }
        if (current->root) {
            return true;
        }
        current = current->parent;
    }
    return false;
}

ferun::core::Box Component::getBox() const { return {position, position + size}; }

bool Component::isCursorOver() const
{
    const Vector& cursor = getInput().getMouse().getCursorPosition();
    return visible && gui.getClipBox().contains(cursor) && getBox().contains(cursor);
}

bool Component::isFocused() const { return gui.getFocusedComponent() == this; }

double Component::getOpacity() const
{
    const double own = opacity >= 0 ? opacity : (visible ? 1.0 : 0.0);
    if (parent == nullptr) {
        return own;
    }
    const double inherited = parent->getOpacity();
    if (opacity >= inherited || (opacity == -1 && visible)) {
        return inherited;
    }
    return own;
}

void Component::render(ferun::video::CommandBuffer& commandBuffer)
{
    if (highlight == nullptr) {
        return;
    }
    if (effect::EffectModel* model = highlight->getEffectModel()) {
        model->render(commandBuffer);
    } else {
        highlight->render(commandBuffer);
    }
}

bool Component::describeDrawing(DrawingSurvey& survey) const
{
    return typeid(*this) == typeid(Component) && describeHighlight(survey);
}

bool Component::describeHighlight(DrawingSurvey& survey) const
{
    if (highlight == nullptr) {
        return true;
    }
    return highlight->getEffectModel() == nullptr && highlight->describeDrawing(survey);
}

// Layout: wishes only mark the component; the next rearrange does the work.

void Component::setMinSize(const Vector& value)
{
    if (!sameVector(value, minSize)) {
        minSize = value;
        rearrangeRequired = true;
    }
}

void Component::setMaxSize(const Vector& value)
{
    if (!sameVector(value, maxSize)) {
        maxSize = value;
        rearrangeRequired = true;
    }
}

void Component::setPreferredSize(const Vector& value)
{
    if (!sameVector(value, preferredSize)) {
        preferredSize = value;
        rearrangeRequired = true;
    }
}

void Component::setWeights(const Vector& value)
{
    if (!sameVector(value, weights)) {
        weights = value;
        rearrangeRequired = true;
    }
}

void Component::setMargin(const Vector& near, const Vector& far)
{
    if (sameVector(near, nearMargin) && sameVector(far, farMargin)) {
        return;
    }
    const auto rounded = [](const Vector& v) { return Vector(std::round(v.x), std::round(v.y), std::round(v.z), v.w); };
    nearMargin = rounded(near);
    farMargin = rounded(far);
    rearrangeRequired = true;
}

void Component::setSize(const Vector& value)
{
    if (sameVector(value, size)) {
        return;
    }
    float width = std::max(value.x, minSize.x);
    float height = std::max(value.y, minSize.y);
    if (maxSize.x > 0 && width > maxSize.x) {
        width = maxSize.x;
    }
    if (maxSize.y > 0 && height > maxSize.y) {
        height = maxSize.y;
    }
    const auto clean = [](float number) { return std::max(0.0f, std::round(number)); };
    size = Vector(clean(width), clean(height), clean(value.z), value.w);
}

void Component::resetSize()
{
    rearrangeScheduled = false;
    rearrangeRequired = false;
    setSize(preferredSize);
}

void Component::resize()
{
    if (parent != nullptr && !restrictRearrangeToSelf) {
        parent->resizeChildren();
        return;
    }
    resetSize();
    resizeForWrapContent();
    onResized();
}

void Component::reposition()
{
    if (parent != nullptr && !restrictRearrangeToSelf) {
        parent->repositionChildren();
    }
}

void Component::onResized()
{
    if (sameVector(size, lastNotifiedSize)) {
        return;
    }
    lastNotifiedSize = size;
    if (effectModel != nullptr && effect != nullptr && &effectModel->getEffect() == effect) {
        effectModel->refresh();
    }
    if (highlight != nullptr) {
        highlight->setSize(size);
        highlight->onResized();
    }
    getListeners().send(ComponentResizedMessage(*this));
}

void Component::updatePosition()
{
    position = preferredPosition;
    if (parent != nullptr) {
        const float x = nearMargin.x;
        const float y = nearMargin.y;
        switch (parent->getLayout().getAlignment()) {
        case ferun::core::Alignment::TopLeft: position += Vector(x, y, 0); break;
        case ferun::core::Alignment::TopCenter: position += Vector(0, y, 0); break;
        case ferun::core::Alignment::TopRight: position += Vector(-x, y, 0); break;
        case ferun::core::Alignment::MiddleLeft: position += Vector(x, 0, 0); break;
        case ferun::core::Alignment::MiddleCenter: break;
        case ferun::core::Alignment::MiddleRight: position += Vector(-x, 0, 0); break;
        case ferun::core::Alignment::BottomLeft: position += Vector(x, -y, 0); break;
        case ferun::core::Alignment::BottomCenter: position += Vector(0, -y, 0); break;
        case ferun::core::Alignment::BottomRight: position += Vector(-x, -y, 0); break;
        }
        position += parent->getPosition();
        if (restrictedToParent) {
            // Pushed back left or up only: the parent's own position is not subtracted. A parent
            // without an extent in an axis has not been laid out yet (a blueprint sets the flag
            // while it is read): pushing into nothing would move the preferred position for
            // good, so the push waits for the position computed after the layout.
            const Vector& bounds = parent->getSize();
            const float overflowX = position.x + size.x - bounds.x;
            if (bounds.x > 0 && overflowX > 0) {
                position.x -= overflowX;
                preferredPosition.x -= overflowX;
            }
            const float overflowY = position.y + size.y - bounds.y;
            if (bounds.y > 0 && overflowY > 0) {
                position.y -= overflowY;
                preferredPosition.y -= overflowY;
            }
        }
    }
    if (effectModel != nullptr) {
        effectModel->setPosition(position);
    }
    if (highlight != nullptr) {
        highlight->setPreferredPosition(position);
        highlight->updatePosition();
    }
}

bool Component::checkRearrangeRequired(bool& newlyScheduled)
{
    if (rearrangeScheduled) {
        return true;
    }
    if (!rearrangeRequired) {
        return false;
    }
    findRearrangeRoot().rearrangeScheduled = true;
    newlyScheduled = true;
    return true;
}

Component& Component::findRearrangeRoot()
{
    if (restrictRearrangeToSelf) {
        return *this;
    }
    Component* current = this;
    while (true) {
        Container* above = current->parent;
        if (above == nullptr || (above->preferredSize.x != wrapContent && above->preferredSize.y != wrapContent)) {
            return *current;
        }
        if (above->restrictRearrangeToSelf) {
            return *above;
        }
        current = above;
    }
}

void Component::rearrange()
{
    bool newlyScheduled = false;
    checkRearrangeRequired(newlyScheduled);
    if (!newlyScheduled) {
        return;
    }
    ferun::core::ScopedTimer timer("Component::rearrange[" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) +
                                       ":" + name + "]",
                                   0.05);
    Component* current = this;
    while (!current->restrictRearrangeToSelf && current->parent != nullptr &&
           (current->parent->preferredSize.x == wrapContent || current->parent->preferredSize.y == wrapContent)) {
        current = current->parent;
    }
    current->rearrangeIfRequired();
}

bool Component::rearrangeIfRequired()
{
    if (!rearrangeScheduled) {
        return false;
    }
    ferun::core::ScopedTimer timer(
        "Component::rearrangeIfRequired[" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ":" + name + "]",
        0.05);
    resize();
    reposition();
    return true;
}

void Component::move(const Vector& offset)
{
    preferredPosition += offset;
    updatePosition();
}

void Component::alignInParent(ferun::core::Alignment alignment)
{
    if (parent == nullptr) {
        return;
    }
    const int value = static_cast<int>(alignment);
    const int column = value % 3;
    const int row = value / 3;
    const float freeX = parent->getSize().x - size.x;
    const float freeY = parent->getSize().y - size.y;
    const float x = column == 0 ? 0.0f : column == 1 ? std::round(freeX * 0.5f) : freeX;
    const float y = row == 0 ? 0.0f : row == 1 ? std::round(freeY * 0.5f) : freeY;
    preferredPosition = Vector(x, y, 0, 1);
    updatePosition();
}

void Component::bringToFront()
{
    Component* current = this;
    while (Container* above = current->parent) {
        above->bringChildToFront(*current);
        if (!above->isForwardBringToFront()) {
            break;
        }
        current = above;
    }
}

void Component::setStayOnTop(bool value)
{
    stayOnTop = value;
    bringToFront();
}

void Component::sendToBack()
{
    Component* current = this;
    while (Container* above = current->parent) {
        above->sendChildToBack(*current);
        if (!above->isForwardSendToBack()) {
            break;
        }
        current = above;
    }
}

void Component::removeFromParent()
{
    if (parent != nullptr) {
        parent->removeChild(*this);
    }
}

ferun::audio::Audio* Component::getAudio() const { return gui.getAudio(); }

ferun::core::Core& Component::getCore() const { return gui.getCore(); }

ferun::distribution::Distribution* Component::getDistribution() const { return gui.getDistribution(); }

ferun::input::Input& Component::getInput() const { return gui.getInput(); }

ferun::network::Network* Component::getNetwork() const { return gui.getNetwork(); }

ferun::core::StringManager& Component::getStringManager() const { return gui.getCore().getLanguage(); }

ferun::video::Video& Component::getVideo() const { return gui.getVideo(); }

} // namespace ferun::gui
