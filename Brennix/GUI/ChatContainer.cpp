#include "Brennix/GUI/ChatContainer.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/Network/AnnounceMessage.h"
#include "Brennix/Network/ChatMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/SendChatMessage.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/DropList.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/TextBox.h"
#include "Ferun/Input/Control.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"

#include <algorithm>
#include <chrono>

namespace brennix::gui {

namespace {

// The first characters of a chat line, as many as a chat box takes.
std::string cutToChatLine(const std::string& text)
{
    std::size_t end = 0;
    for (std::uint32_t characters = 0; end < text.size() && characters < ferun::core::limits::maxChatLineCharacters;
         ++characters) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) {
            ++end;
        }
    }
    return text.substr(0, end);
}

// The text cut at the bound, never inside a character's UTF-8 sequence.
std::string cutAtBound(const std::string& text)
{
    constexpr std::size_t bound = ferun::core::limits::maxChatTextLength;
    if (text.size() <= bound) {
        return text;
    }
    std::size_t end = bound;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) {
        --end;
    }
    return text.substr(0, end);
}

} // namespace

ChatContainer::DestinationListItem::DestinationListItem(GUI& gui, std::int32_t destination)
    : ferun::gui::LabeledListItem(gui), destination(destination)
{
}

ChatContainer::ChatContainer(GUI& gui)
    : ferun::gui::ContentContainer(gui), gameGUI(gui), network(gui.getApplication().getNetwork())
{
    chatControl = gui.getInput().getControlManager().find("Controls/Chat");
    if (ferun::audio::Audio* audio = gui.getApplication().getAudio()) {
        chatSound = audio->getCachedSoundManager().find("Interface/Chat");
    }
    registerComponent("inputTextBox", inputTextBox);
    registerComponent("outputList", outputList);
    registerComponent("destinationDropList", destinationDropList);
    setBlueprint(&gui.getBlueprintManager().get("ChatContainer", true));
    if (network != nullptr) {
        network->getClientListeners().add(*this);
        network->getServerListeners().add(*this);
    }
}

ChatContainer::~ChatContainer()
{
    if (network != nullptr) {
        network->getServerListeners().remove(*this);
        network->getClientListeners().remove(*this);
    }
}

void ChatContainer::onBlueprintBuilt()
{
    ferun::gui::ContentContainer::onBlueprintBuilt();
    inputTextBox->getTextBoxListeners().add(*this);
    // A line is as long as the lines shown.
    inputTextBox->setMaxLength(ferun::core::limits::maxChatLineCharacters);
    // The lines are only read.
    outputList->setInteractive(false);
    if (ferun::gui::ScrollBar* bar = outputList->getVerticalScrollBar()) {
        bar->setInteractive(false);
    }
}

void ChatContainer::deserializeNode(const Node& node)
{
    if (!deserializeMemberNode(node, outputList)) {
        ferun::gui::ContentContainer::deserializeNode(node);
    }
}

bool ChatContainer::processInput()
{
    if (chatControl != nullptr && chatControl->isPressed() && !inputTextBox->isEditing()) {
        inputTextBox->startEdit();
        return true;
    }
    return ferun::gui::ContentContainer::processInput();
}

void ChatContainer::onMessage(const ferun::gui::TextBoxEditConfirmedMessage& message)
{
    if (&message.textBox == inputTextBox) {
        send();
    }
}

void ChatContainer::send()
{
    const std::string text = inputTextBox->getText();
    const auto* selected = dynamic_cast<const DestinationListItem*>(destinationDropList->getSelectedItem());
    // Without a destination the line would go nowhere the player chose: it stays in the box.
    if (text.empty() || selected == nullptr) {
        return;
    }
    brennix::world::World& world = gameGUI.getWorld();
    const brennix::world::Player* controlled = world.findControlledPlayer();
    if (controlled == nullptr || network == nullptr) {
        return;
    }
    const std::uint32_t sender = controlled->getID();
    const std::int32_t destination = selected->getDestination();
    if (world.isAuthoritative()) {
        const network::SendChatMessage request(&network->getGameServer(), -1, sender, destination, text);
        request.deliver(sender);
    } else {
        network::SendChatMessage request(nullptr, 0, sender, destination, text);
        request.setClient(&network->getGameClient());
        network->getClientListeners().send(request);
    }
    network::ChatMessage own(nullptr, 0, sender, destination, text);
    own.setClient(&network->getGameClient());
    network->getClientListeners().send(own);
    inputTextBox->setText(std::string());
}

bool ChatContainer::isShown(std::int32_t connectionID) const
{
    // The host hears its own copies for the other players on the same list.
    const brennix::world::World& world = gameGUI.getWorld();
    if (!world.isAuthoritative()) {
        return true;
    }
    const brennix::world::Player* controlled = world.findControlledPlayer();
    return connectionID == -1 || (controlled != nullptr && connectionID == static_cast<std::int32_t>(controlled->getID()));
}

std::string ChatContainer::toShownText(const std::string& text)
{
    std::string shown;
    for (const char character : cutToChatLine(text)) {
        const auto byte = static_cast<unsigned char>(character);
        shown += byte < 0x20 || byte == 0x7F ? ' ' : character;
    }
    return menu::escapeMarkup(shown);
}

std::string ChatContainer::getDisplayText(const network::ChatMessage& message) const
{
    const brennix::world::Player* sender = gameGUI.getWorld().getPlayerManager().find(message.getSender());
    if (sender == nullptr) {
        return std::string();
    }
    const ferun::core::Vector& color = sender->getColor();
    return "<style color='" + color.toString() + "'/>" + toShownText(sender->getName()) + "<style color='Default'/>: " +
           toShownText(message.getText());
}

void ChatContainer::onMessage(const network::ChatMessage& message)
{
    // A line from a seat this world does not hold has nobody to name: it is not shown.
    if (!isShown(message.getConnectionID())) {
        return;
    }
    if (const std::string text = getDisplayText(message); !text.empty()) {
        addLine(text);
    }
}

void ChatContainer::onMessage(const network::AnnounceMessage& message)
{
    if (isShown(message.getConnectionID())) {
        // The announcement's text is mark-up already, its arguments escaped.
        addLine(cutAtBound(message.getText(gameGUI.getCore().getLanguage())));
    }
}

void ChatContainer::addLine(const std::string& markup)
{
    auto item = std::make_unique<ferun::gui::LabeledListItem>(gameGUI);
    item->getLabel()->setCaption(ferun::core::UTF32String("<style name='Shadowed'/>" + markup));
    ferun::gui::ScrollBar* bar = outputList->getVerticalScrollBar();
    const bool atEnd = bar == nullptr || bar->getPosition() == bar->getRange();
    outputList->addItem(std::move(item));
    // The oldest lines go: the list a new line lays out stays short however long the talk.
    while (outputList->getItemCount() > ferun::core::limits::maxChatLinesShown) {
        outputList->removeItem(outputList->getItem(0));
    }
    // A view at the end follows the new lines at the next frame: the lines of a moment (a burst
    // from the host) then lay out the list once, not once each.
    if (atEnd && !followPending) {
        followPending = true;
        setProgressive(true);
    }
    // One sound for the lines of a moment, not one each.
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    if (chatSound != nullptr && now - lastChatSound >= chatSoundInterval) {
        lastChatSound = now;
        if (ferun::audio::Audio* audio = gameGUI.getApplication().getAudio()) {
            if (ferun::audio::CachedSource* source = audio->getSourceFactory().createOneShotSource("Interface", chatSound)) {
                source->play();
            }
        }
    }
}

void ChatContainer::update(double seconds)
{
    ferun::gui::ContentContainer::update(seconds);
    if (!followPending) {
        return;
    }
    followPending = false;
    setProgressive(false);
    outputList->rearrange();
    if (ferun::gui::ScrollBar* bar = outputList->getVerticalScrollBar()) {
        bar->setPosition(bar->getRange());
    }
}

void ChatContainer::refreshDestinations()
{
    const ferun::gui::ListItem* previous = destinationDropList->getSelectedItem();
    const std::string remembered = previous != nullptr ? previous->getName() : std::string();
    destinationDropList->clear();
    const auto add = [this](const std::string& name, std::int32_t destination, const std::string& caption) {
        auto item = std::make_unique<DestinationListItem>(gameGUI, destination);
        item->setName(name);
        item->getLabel()->setCaption(ferun::core::UTF32String(caption));
        destinationDropList->addItem(std::move(item));
    };
    add("#All", network::ChatMessage::everyPlayer, "#" + getText(*this, "GUI/All"));
    const brennix::world::World& world = gameGUI.getWorld();
    if (const brennix::world::Player* controlled = world.findControlledPlayer(); controlled != nullptr && controlled->getTeam() != 0) {
        const std::int32_t team = controlled->getTeam();
        add("#Team" + std::to_string(team), network::ChatMessage::teamDestination(team), "#" + getText(*this, "GUI/Team"));
    }
    world.getPlayerManager().forEach([&](const brennix::world::Player& player) {
        if (player.isHuman()) {
            add("Player" + std::to_string(player.getID()), static_cast<std::int32_t>(player.getID()),
                "<style color='" + player.getColor().toString() + "'/>" + menu::escapeMarkup(player.getName()));
        }
    });
    if (destinationDropList->findItem(remembered) != nullptr) {
        destinationDropList->selectItem(remembered, false);
    } else {
        destinationDropList->selectItem("#All", false);
    }
}

void ChatContainer::clear()
{
    inputTextBox->setText(std::string());
    outputList->clear();
}

} // namespace brennix::gui
