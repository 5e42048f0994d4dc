#pragma once

#include "Ferun/Core/Aligner.h"
#include "Ferun/Core/Blueprintable.h"
#include "Ferun/Core/Box.h"
#include "Ferun/Core/Listenable.h"
#include "Ferun/Core/Updatable.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/GUI/ComponentListener.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ferun::audio {
class Audio;
class CachedSound;
} // namespace ferun::audio
namespace ferun::core {
class Core;
class StringManager;
} // namespace ferun::core
namespace ferun::distribution {
class Distribution;
}
namespace ferun::input {
class Control;
class Input;
} // namespace ferun::input
namespace ferun::network {
class Network;
}
namespace ferun::video {
class CommandBuffer;
class Video;
} // namespace ferun::video

namespace ferun::gui {

class Container;
class DrawingSurvey;
class GUI;
class Label;

namespace effect {
class Effect;
class EffectModel;
} // namespace effect

// A rectangle of the GUI in GUI units (pixels divided by the GUI scale, y down): its wishes
// (preferred size and position, limits, margins, weights), its state (visible, pressed,
// hovered, highlighted), its effects and its listeners. Blueprints configure it through
// deserializeNode; containers hold it and lay it out.
class Component : public ferun::core::Blueprintable,
                  public ferun::core::Updatable,
                  public ferun::core::Listenable<ComponentListener>,
                  public ComponentListener {
public:
    // Preferred-size words, per axis.
    static constexpr float fillParent = -1.0f;
    static constexpr float wrapContent = -2.0f;

    explicit Component(GUI& gui);
    ~Component() override;

    void deserializeNode(const Node& node) override;

    virtual void refresh() {}
    virtual std::unique_ptr<Component> createHighlight();
    virtual bool processInput();
    virtual void onEffectEnded(effect::Effect& ended);
    virtual void onEffectUpdated(effect::Effect& updated);
    virtual void onRepositioned() {}
    virtual void onResized();
    virtual void reposition();
    virtual void resize();
    virtual void updatePosition();
    virtual void setHighlighted(bool highlighted);
    virtual void setHint(const std::string& text);
    virtual void setHintComponent(Component* component);
    virtual void setHovered(bool value);
    virtual void setMaxSize(const ferun::core::Vector& value);
    virtual void setMinSize(const ferun::core::Vector& value);
    virtual void setPressed(bool value, bool notify);
    virtual void setPreferredSize(const ferun::core::Vector& value);
    virtual void setVisible(bool value, bool notify = true, bool withEffects = true);
    virtual void setWeights(const ferun::core::Vector& value);
    virtual bool checkRearrangeRequired(bool& newlyScheduled);
    virtual void playSound(ferun::audio::CachedSound* sound);
    virtual bool rearrangeIfRequired();
    virtual void repositionChildren() {}
    virtual void resizeChildrenForFillParent(unsigned) {}
    virtual void resizeForWrapContent() {}
    virtual void resetSize();
    // Draws the highlight (through the effect model when one runs on it). Widgets that draw
    // override it.
    virtual void render(ferun::video::CommandBuffer& commandBuffer);
    // Adds to the survey what render would draw now, in the clip the GUI has now; false when
    // the component cannot tell, and the picture is then drawn whole. A class describes only
    // its own drawing: one derived from a described class answers false until it is
    // described too, since it may draw differently.
    virtual bool describeDrawing(DrawingSurvey& survey) const;

    void rearrange();
    Component& findRearrangeRoot();
    void setEffect(effect::Effect* value);
    void setProgressive(bool value);
    void setStayOnTop(bool value);
    void setMargin(const ferun::core::Vector& near, const ferun::core::Vector& far);
    void setSize(const ferun::core::Vector& value);
    void move(const ferun::core::Vector& offset);
    void alignInParent(ferun::core::Alignment alignment);
    void bringToFront();
    void sendToBack();
    void removeFromParent();
    bool isShown() const;
    bool isCursorOver() const;
    bool isFocused() const;
    double getOpacity() const;
    // From position to position plus size.
    ferun::core::Box getBox() const;

    ferun::audio::Audio* getAudio() const;
    ferun::core::Core& getCore() const;
    ferun::distribution::Distribution* getDistribution() const;
    ferun::input::Input& getInput() const;
    ferun::network::Network* getNetwork() const;
    ferun::core::StringManager& getStringManager() const;
    ferun::video::Video& getVideo() const;
    GUI& getGUI() const { return gui; }

    ferun::input::Control* getControl() const { return control; }
    void setControl(ferun::input::Control* value) { control = value; }
    effect::Effect* getEffect() const { return effect; }
    effect::EffectModel* getEffectModel() const { return effectModel; }
    // Only the effect manager links and unlinks models.
    void setEffectModel(effect::EffectModel* model) { effectModel = model; }
    effect::Effect* getHideEffect() const { return hideEffect; }
    void setHideEffect(effect::Effect* value) { hideEffect = value; }
    effect::Effect* getShowEffect() const { return showEffect; }
    void setShowEffect(effect::Effect* value) { showEffect = value; }
    Component* getHighlight() const { return highlight.get(); }
    Component* getHintComponent() const { return hintComponent; }
    bool isForceHandle() const { return forceHandle; }
    void setForceHandle(bool value) { forceHandle = value; }
    bool isHovered() const { return hovered; }
    bool isInteractive() const { return interactive; }
    void setInteractive(bool value) { interactive = value; }
    bool isModal() const { return modal; }
    void setModal(bool value) { modal = value; }
    const ferun::core::Vector& getNearMargin() const { return nearMargin; }
    const ferun::core::Vector& getFarMargin() const { return farMargin; }
    const ferun::core::Vector& getMaxSize() const { return maxSize; }
    const ferun::core::Vector& getMinSize() const { return minSize; }
    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    double getOwnOpacity() const { return opacity; }
    void setOpacity(double value) { opacity = value; }
    Container* getParent() const { return parent; }
    // Only containers set the parent.
    void setParent(Container* value) { parent = value; }
    bool isKeepHighlighted() const { return keepHighlighted; }
    void setKeepHighlighted(bool value) { keepHighlighted = value; }
    const ferun::core::Vector& getPosition() const { return position; }
    const ferun::core::Vector& getPreferredPosition() const { return preferredPosition; }
    void setPreferredPosition(const ferun::core::Vector& value) { preferredPosition = value; }
    const ferun::core::Vector& getPreferredSize() const { return preferredSize; }
    bool isPressed() const { return pressed; }
    ferun::audio::CachedSound* getPressedSound() const { return pressedSound; }
    ferun::audio::CachedSound* getReleasedSound() const { return releasedSound; }
    bool isProgressive() const { return progressive; }
    bool isRearrangeRequired() const { return rearrangeRequired; }
    void setRearrangeRequired(bool value) { rearrangeRequired = value; }
    bool isRearrangeScheduled() const { return rearrangeScheduled; }
    bool isRestrictRearrangeToSelf() const { return restrictRearrangeToSelf; }
    void setRestrictRearrangeToSelf(bool value) { restrictRearrangeToSelf = value; }
    bool isRestrictedToParent() const { return restrictedToParent; }
    void setRestrictedToParent(bool value) { restrictedToParent = value; }
    const ferun::core::Vector& getSize() const { return size; }
    bool isStayOnTop() const { return stayOnTop; }
    bool isVisible() const { return visible; }
    const ferun::core::Vector& getWeights() const { return weights; }

protected:
    // The highlight as render draws it after the component.
    bool describeHighlight(DrawingSurvey& survey) const;
    // The hint field alone, without forwarding or messages (the hint container's own).
    void setHintComponentValue(Component* component) { hintComponent = component; }
    // Set by the GUI root for itself: it is never removed from anything.
    bool root = false;
    // The blueprint-extension part of "extends": refuses chains that come back to themselves.
    void extendBlueprint(const std::string& blueprintName);

    GUI& gui;

private:
    ferun::core::Vector position{0, 0, 0, 1};
    ferun::input::Control* control = nullptr;
    effect::Effect* effect = nullptr;
    effect::EffectModel* effectModel = nullptr;
    bool forceHandle = false;
    effect::Effect* hideEffect = nullptr;
    std::unique_ptr<Component> highlight;
    Component* hintComponent = nullptr;
    std::unique_ptr<Label> hintLabel;
    bool hovered = false;
    bool interactive = true;
    std::int64_t lastPressTime = 0;
    ferun::core::Vector nearMargin{0, 0, 0, 1};
    ferun::core::Vector farMargin{0, 0, 0, 1};
    ferun::core::Vector maxSize{0, 0, 0, 1};
    ferun::core::Vector minSize{0, 0, 0, 1};
    bool modal = false;
    std::string name;
    double opacity = -1;
    Container* parent = nullptr;
    bool keepHighlighted = false;
    ferun::core::Vector preferredPosition{0, 0, 0, 1};
    ferun::core::Vector preferredSize{0, 0, 0, 1};
    bool pressed = false;
    // Pressed through its control: the release of that control's input ends the press.
    bool pressedByControl = false;
    ferun::audio::CachedSound* pressedSound = nullptr;
    ferun::core::Vector lastNotifiedSize{0, 0, 0, 1};
    bool progressive = false;
    bool rearrangeScheduled = false;
    ferun::audio::CachedSound* releasedSound = nullptr;
    bool rearrangeRequired = false;
    bool restrictRearrangeToSelf = false;
    bool restrictedToParent = false;
    effect::Effect* showEffect = nullptr;
    ferun::core::Vector size{0, 0, 0, 1};
    bool stayOnTop = false;
    bool visible = true;
    ferun::core::Vector weights{0, 0, 0, 1};
};

} // namespace ferun::gui
