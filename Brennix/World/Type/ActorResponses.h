#pragma once

#include "Brennix/World/Type/ActorResponse.h"

#include <map>
#include <memory>
#include <string>

namespace brennix::world {

// The sound responses of an actor type: per action name, and for attack, move, a completed
// production and selection. Read from the type's "responses" element, never sent.
class ActorResponses : public ferun::core::Serializable {
public:
    ActorResponses();
    ActorResponses(const ActorResponses&) = delete;
    ActorResponses& operator=(const ActorResponses&) = delete;
    ~ActorResponses() override;

    void deserializeNode(const Node& node) override;

    // Null when the type has none.
    const ActorResponse* getActionResponse(const std::string& actionName) const;
    const ActorResponse* getAttack() const { return attack.get(); }
    const ActorResponse* getMove() const { return move.get(); }
    const ActorResponse* getProductionCompleted() const { return productionCompleted.get(); }
    const ActorResponse* getSelect() const { return select.get(); }
    const std::map<std::string, std::unique_ptr<ActorResponse>>& getActionResponses() const
    {
        return actionResponses;
    }

private:
    static void replace(std::unique_ptr<ActorResponse>& field, const Node& node);

    std::map<std::string, std::unique_ptr<ActorResponse>> actionResponses;
    std::unique_ptr<ActorResponse> attack;
    std::unique_ptr<ActorResponse> move;
    std::unique_ptr<ActorResponse> productionCompleted;
    std::unique_ptr<ActorResponse> select;
};

} // namespace brennix::world
