#pragma once

namespace brennix::world {

class Player;
class World;

// Whether another player is an ally or an enemy: the game's only notion of alliance. Allies
// are the same player, two neutral players, or two players of the same team other than 0;
// everyone else is an enemy. No state of its own: a team change counts at the next question.
class PlayerRelations {
public:
    explicit PlayerRelations(Player& player);

    // The other player must exist.
    bool isAlly(const Player* other) const;
    bool isEnemy(const Player* other) const { return !isAlly(other); }

private:
    Player* player;
    World* world;
};

} // namespace brennix::world
