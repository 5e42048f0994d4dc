#pragma once

#include "Ferun/Core/Listenable.h"
#include "Ferun/Distribution/LobbyData.h"
#include "Ferun/Distribution/EOS/MatchmakingListener.h"
#include "Ferun/Distribution/EOS/MatchmakingMessage.h"
#include "Ferun/Distribution/EOS/RequestGuard.h"
#include "Ferun/Distribution/EOS/SDK.h"
#include "Ferun/Distribution/LobbyDataCheck.h"
#include "Ferun/Distribution/LobbyVisibility.h"

#include <functional>
#include <string>
#include <vector>

namespace ferun::distribution::eos {

class EOS;

// The one platform lobby this game instance is in. A host creates a lobby for the game it
// hosts and publishes the game's description as the lobby's attributes; a client joins the
// host's lobby by its id, or the lobby of an invitation or join request accepted in the
// overlay, and reads the attributes to learn where the host is. Listeners hear of a lobby
// created, joined or left; failures are only logged.
//
// Attributes of a lobby joined are outside input: a lobby with too many attributes, a key or
// value beyond its bound, an attribute that is not a text, keys that differ only in letter
// case, or data that the lobby-data check refuses is dropped with a warning: the game leaves it
// and never announces it as joined.
//
// Of the requests that create, find or join a lobby only the newest counts; a lobby that an
// outdated request created or joined is left again at once.
class Matchmaking : public ferun::core::Listenable<MatchmakingListener> {
public:
    using LobbyDataCheck = ferun::distribution::LobbyDataCheck;

    // Takes the lobby interface and registers the three lobby notifications.
    explicit Matchmaking(EOS& eos);
    Matchmaking(const Matchmaking&) = delete;
    Matchmaking& operator=(const Matchmaking&) = delete;
    ~Matchmaking();

    void createLobby(LobbyVisibility visibility, std::uint32_t maxMembers);
    // Leaves the current lobby first, then finds the lobby by its id and joins it.
    void joinLobby(const std::string& lobbyID);
    // Leaves the current lobby at once (listeners hear of it when the service confirms), and
    // abandons a create, find or join still on its way.
    void leaveLobby();
    // Stores the data at once and writes it as the lobby's attributes; an empty value removes
    // its attribute.
    void setLobbyData(const LobbyData& data);
    void setLobbyVisibility(LobbyVisibility visibility);

    const std::string& getLobbyID() const { return lobbyID; }
    const LobbyData& getLobbyData() const { return lobbyData; }
    void setLobbyDataCheck(LobbyDataCheck check) { lobbyDataCheck = std::move(check); }

    // Gives the library's copies back (before the library stops).
    void releaseHandles();

    static PermissionLevel getPermissionLevel(LobbyVisibility visibility);

private:
    ProductUserID getLocalUser() const;
    std::string getResultText(Result result) const;

    // Reads the held details' attributes into the data; what is wrong with them otherwise.
    std::string refreshLocalLobbyData();
    void joinLobbyWithDetails();
    // The completion of a create or join request.
    Completion<LobbyInfo> latestLobbyRequest(void (Matchmaking::*handler)(const LobbyInfo&));
    // A modification of the current lobby; none (after a warning) when it cannot be had.
    LobbyModificationHandle beginModification();
    void submitModification(LobbyModificationHandle modification);
    void acceptLobby(LobbyDetailsHandle details);
    // Leaves a lobby that a request the game no longer wanted created or joined.
    void leaveUnwanted(const std::string& unwantedID);
    void dropLobby(const std::string& reason);
    void releaseDetails();
    void releaseSearch(LobbySearchHandle search);

    void onCreateLobby(const LobbyInfo& info);
    void onFindJoinLobby(LobbySearchHandle search, const ResultInfo& info);
    void onJoinLobby(const LobbyInfo& info);
    void onLeaveLobby(bool announce, const LobbyInfo& info);
    void onUpdateLobby(const ResultInfo& info);
    void onJoinLobbyAccepted(const JoinLobbyAcceptedInfo& info);
    void onLobbyInviteAccepted(const LobbyInviteAcceptedInfo& info);
    void onLobbyUpdateReceived(const LobbyUpdateReceivedInfo& info);

    EOS& eos;
    LobbyData lobbyData;
    LobbyDetailsHandle lobbyDetailsHandle;
    LobbyHandle lobbyHandle;
    std::string lobbyID;
    // The newest search; searches outdated by a newer request wait for their completion.
    LobbySearchHandle lobbySearchHandle;
    std::vector<LobbySearchHandle> searches;
    LobbyDataCheck lobbyDataCheck;
    // True from a create, find or join request until its completion.
    bool requestPending = false;
    // Whether the listeners heard that the current lobby was created or joined.
    bool announced = false;
    // Create, find and join: each new one outdates the one before.
    RequestGuard lobbyRequests;
    // Leave and update, and the notifications.
    RequestGuard otherRequests;
};

} // namespace ferun::distribution::eos
