#pragma once

#include "Brennix/World/Entity/Entity.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace ferun::core {
class Packet;
template <typename T>
class Listeners;
class Version;
} // namespace ferun::core

namespace brennix::world {

class FeatureType;
class NotificationListener;
class Player;
class Resource;
class Tile;
class TraitType;
class UnitType;

// The world's record of one event that one player should learn of. The notification manager
// owns it; its listeners hear it when it occurs, typed by its kind (GenericNotification<X>).
// A notification never owns what it names: players, tiles and types may be null after reading,
// and what it shows then leaves those parts empty rather than failing while a list is drawn.
class Notification : public Entity, public ferun::core::Serializable {
public:
    // For the player, stamped with the current turn group and turn.
    explicit Notification(Player& player);
    // Empty, to be read from a stream.
    explicit Notification(World& world);
    ~Notification() override;

    // A notification has no updated message: the step only clears the flag.
    void onUpdated() override { updated = false; }

    // "Notifications/" + name, looked up with fallback.
    virtual std::string getTitle() const;
    virtual std::string getHint() const { return {}; }
    // "Icons/Notifications/" + name.
    virtual std::string getIcon() const;
    // The report's picture, body, tint, sub-heading, its icon and its sound; empty (white) when
    // the kind shows no report.
    virtual std::string getImage() const { return {}; }
    virtual std::string getInfo() const { return {}; }
    // The kind's type name, also its factory key and the key of its texts.
    virtual std::string getName() const = 0;
    virtual ferun::core::Color getColor() const { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    virtual std::string getInfoTitle() const { return {}; }
    virtual std::string getInfoIcon() const { return {}; }
    virtual std::string getSound() const { return {}; }
    // "Notifications/" + name + "Summary", looked up with fallback; kinds fill its placeholders.
    virtual std::string getSummary() const;
    virtual bool isAlert() const { return false; }
    // The report ends the game for this machine's player.
    virtual bool isFinal() const { return false; }
    // Recent from its turn until the controlled player's turn group comes round again.
    virtual bool isRecent() const;

    virtual void notifyOccured(NotificationListener& listener) = 0;
    virtual void broadcastOccured(ferun::core::Listeners<NotificationListener>& listeners) = 0;
    virtual void notifyPressed(NotificationListener& listener) = 0;

    // Asserts "player".
    Player& getPlayer() const;
    Player* findPlayer() const { return player; }
    std::int32_t getTurnGroup() const { return turnGroup; }
    std::int32_t getTurn() const { return turn; }

    // The player's id, the low byte of the turn group and the low 16 bits of the turn; each
    // kind appends its own fields. A player id that names nobody reads as no player.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

    // A name from a player or a city made safe for a label: no "<" opens a tag, and a trailing
    // backslash cannot swallow the "<" of the mark-up that follows it.
    static std::string escapeName(const std::string& name);
    // The faction icon of the player at height 20 in the player's colour; empty for none.
    static std::string getIconMarkup(const Player* player);
    // The shown name of a type; empty for none.
    static std::string getLocalizedName(const Resource* type);

protected:
    // The string table's entry, with fallback.
    std::string getText(const std::string& key) const;
    // The format text of the key filled with the arguments in order; a text from data that is
    // no valid format shows as it is.
    std::string formatText(const std::string& key, std::initializer_list<std::string> arguments) const;
    // The summary's format text filled with the arguments.
    std::string formatSummary(std::initializer_list<std::string> arguments) const;
    // The data name of the player's faction; empty for none.
    static std::string getFactionName(const Player* player);
    // The summary of the game's end for the notified player: its escaped name, its faction's
    // icon in its colour and the faction's shown name.
    std::string formatPlayerSummary() const;
    // The player controlled on this machine is the notified player, or the given one.
    bool isControlled(const Player* other) const;

    // A type travels by its data name, empty for none.
    static void encodeName(ferun::core::Packet& packet, const Resource* type);
    // A unit id: as written since "1.7.8"; earlier data held a unit reference, kept only while
    // that unit exists (otherwise the id stays as it was).
    void decodeUnitID(ferun::core::Packet& packet, std::int32_t& unitID) const;
    // What a kind's record names, read back through the world's managers: a player or a tile by
    // its id, a type by its data name.
    void decodePlayer(ferun::core::Packet& packet, Player*& named) const;
    void decodeTile(ferun::core::Packet& packet, Tile*& tile) const;
    void decodeFeatureType(ferun::core::Packet& packet, const FeatureType*& type) const;
    void decodeTraitType(ferun::core::Packet& packet, const TraitType*& type) const;
    void decodeUnitType(ferun::core::Packet& packet, const UnitType*& type) const;
    // The version of the save or stream being read, for fields that came later.
    const ferun::core::Version& getSerializerVersion() const;
    // The player this machine controls; null for none.
    Player* findControlledPlayer() const;

private:
    Player* player = nullptr;
    std::int32_t turnGroup = 0;
    std::int32_t turn = 0;
};

} // namespace brennix::world
