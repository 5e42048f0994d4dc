#pragma once

#include "Ferun/Core/Listenable.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/ContentContainer.h"
#include "Ferun/GUI/TextBoxListener.h"

#include <cstdint>
#include <limits>
#include <string>

namespace ferun::gui {

class Label;

// The single-line text entry: pressing it starts editing, typed characters go to the end
// (where the caret "|" always is), Enter confirms, Escape cancels, a press anywhere ends it.
// The label shows the text as typed: "<" is a character, never mark-up.
class TextBox : public ContentContainer, public ferun::core::Listenable<TextBoxListener> {
public:
    static constexpr char32_t caret = U'|';

    explicit TextBox(GUI& gui);
    TextBox(GUI& gui, ferun::core::Blueprint* blueprint);
    ~TextBox() override;

    void deserializeNode(const Node& node) override;
    void onBlueprintBuilt() override;
    bool processInput() override;
    void onResized() override;
    virtual void setEnabled(bool value);
    void onMessage(const ComponentResizedMessage& message) override;
    void onMessage(const ComponentPressedMessage& message) override;
    using ComponentListener::onMessage;

    void startEdit();
    void endEdit();
    // Without the caret.
    std::string getText() const;
    void setText(const std::string& value);
    void updateCaption();

    ferun::core::Listeners<TextBoxListener>& getTextBoxListeners()
    {
        return ferun::core::Listenable<TextBoxListener>::getListeners();
    }
    ferun::core::Listeners<ComponentListener>& getListeners() { return Component::getListeners(); }
    bool isEditing() const { return editing; }
    bool isEnabled() const { return enabled; }
    bool isMasked() const { return masked; }
    void setMasked(bool value) { masked = value; }
    std::uint64_t getMaxLength() const { return maxLength; }
    void setMaxLength(std::uint64_t value) { maxLength = value; }
    Label* getLabel() const { return label; }

private:
    // Typing, pasting and erasing; false for events that are not the keyboard's.
    bool handleTextInput();
    std::size_t getLength() const { return editing ? text.size() - 1 : text.size(); }

    ferun::core::UTF32String text;
    bool enabled = true;
    bool editing = false;
    Label* label = nullptr;
    std::uint64_t maxLength = std::numeric_limits<std::uint64_t>::max();
    bool masked = false;
};

} // namespace ferun::gui
