#pragma once

#include "Brennix/World/Condition.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {

class ConditionParameters;

// A group of conditions: its children in the order read and how they combine. "All" holds when
// no child fails (an empty group always holds), "Any" when some child holds (an empty group
// never does); the children after the deciding one are not asked.
//
// The root group reads "match" and one child group per subject kind ("tile", "unit", "player",
// ...); the child groups and leaves come with the entities they test, and until then a key the
// group does not know fails the definition.
class Conditions : public Condition {
public:
    enum class Match : std::uint32_t { All = 0, Any = 1 };

    explicit Conditions(World& world);
    ~Conditions() override;

    void deserializeNode(const Node& node) override;
    bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const override;

    // Asks the tree about the subject of the parameters.
    bool matches(const ConditionParameters& parameters, const Player* askingPlayer) const;

    // Exactly "All" or "Any".
    void setMatch(const std::string& text);
    Match getMatch() const { return match; }
    const std::vector<std::unique_ptr<Condition>>& getChildren() const { return children; }

protected:
    // Reads the child first and appends it only when that succeeded.
    void addChild(std::unique_ptr<Condition> child, const Node& node);

    template <typename Test>
    bool evaluate(Test test) const
    {
        for (const std::unique_ptr<Condition>& child : children) {
            const bool result = test(*child);
            if (match == Match::All && !result) {
                return false;
            }
            if (match == Match::Any && result) {
                return true;
            }
        }
        return match == Match::All;
    }

private:
    std::vector<std::unique_ptr<Condition>> children;
    Match match = Match::All;
};

} // namespace brennix::world
