#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ferun::distribution::steam {

// The one boundary between the game and the store platform's client library: every call the
// game makes, and nothing else. The library cannot be part of this build, so the game links
// AbsentSDK, whose start-up fails as on a machine without the platform's client, and tests
// link ScriptedSDK, which plays the platform's side. An adapter to the real library implements
// the virtual calls of this class and nothing more.
//
// Rules every implementation keeps:
// - Everything runs on the main thread. Notifications and call results are delivered only
//   inside runCallbacks(), through deliver() and complete().
// - A notification reaches every Callback of its record type that is registered when it is
//   delivered; a Callback destroyed before then never hears of it.
// - A call result reaches the one CallResult whose pending call it answers. Starting a new call
//   in a CallResult drops the one pending there, and a destroyed CallResult drops its call:
//   such results are never delivered.
// - Texts copied out into the caller's buffers always end in a zero byte; what does not fit is
//   cut at the buffer's end.
// - After shutdown() every call does nothing and answers failure (false, 0 or empty).

using AppID = std::uint32_t;
// Users and lobbies; 0 is none.
using SteamID = std::uint64_t;
// An application's id in its low 24 bits, with kind bits above.
using GameID = std::uint64_t;
// An asynchronous call whose result a CallResult waits for; 0 means the call failed at once.
using CallID = std::uint64_t;
inline constexpr CallID noCall = 0;
using PublishedFileID = std::uint64_t;
using UGCQueryHandle = std::uint64_t;
using UGCUpdateHandle = std::uint64_t;

// Result codes as the platform numbers them; only success has a meaning of its own to the game.
using Result = std::int32_t;
inline constexpr Result resultOK = 1;
inline constexpr Result resultFail = 2;
inline constexpr Result resultNoConnection = 3;
inline constexpr Result resultAccessDenied = 15;
inline constexpr Result resultTimeout = 16;
inline constexpr Result resultFileNotFound = 9;

enum class LobbyType : std::int32_t {
    Private = 0,
    FriendsOnly = 1,
    Public = 2,
    Invisible = 3,
};

// The answer to entering a lobby: 1 success; the others say why not.
inline constexpr std::uint32_t enterResponseSuccess = 1;
inline constexpr std::uint32_t enterResponseDoesntExist = 2;
inline constexpr std::uint32_t enterResponseFull = 4;
inline constexpr std::uint32_t enterResponseError = 5;

// Friends counted and listed: the immediate ones.
inline constexpr std::int32_t friendFlagImmediate = 4;

// Workshop items are made with the community file type.
inline constexpr std::int32_t workshopFileTypeCommunity = 0;

// The buffers the game reads platform texts into, terminating zero byte included.
inline constexpr std::size_t lobbyKeyBufferSize = 255;
inline constexpr std::size_t lobbyValueBufferSize = 8192;
inline constexpr std::size_t itemFolderBufferSize = 1024;

// Severity 0 is a message, 1 a warning.
using WarningMessageHook = void (*)(int severity, const char* text);

// --- Records delivered to Callbacks and CallResults ----------------------------------------

enum class RecordKind : std::uint8_t {
    ItemInstalled,
    LobbyCreated,
    LobbyDataUpdate,
    LobbyEnter,
    GameLobbyJoinRequested,
    UserStatsReceived,
    UserStatsStored,
    UserAchievementStored,
    CreateItemResult,
    SubmitItemUpdateResult,
    UGCQueryCompleted,
    count,
};

struct ItemInstalled {
    static constexpr RecordKind kind = RecordKind::ItemInstalled;
    AppID appID = 0;
    PublishedFileID fileID = 0;
};

struct LobbyCreated {
    static constexpr RecordKind kind = RecordKind::LobbyCreated;
    Result result = resultOK;
    SteamID lobbyID = 0;
};

struct LobbyDataUpdate {
    static constexpr RecordKind kind = RecordKind::LobbyDataUpdate;
    SteamID lobbyID = 0;
    bool success = false;
};

struct LobbyEnter {
    static constexpr RecordKind kind = RecordKind::LobbyEnter;
    SteamID lobbyID = 0;
    std::uint32_t response = enterResponseSuccess;
};

struct GameLobbyJoinRequested {
    static constexpr RecordKind kind = RecordKind::GameLobbyJoinRequested;
    SteamID lobbyID = 0;
};

struct UserStatsReceived {
    static constexpr RecordKind kind = RecordKind::UserStatsReceived;
    GameID gameID = 0;
    Result result = resultOK;
};

struct UserStatsStored {
    static constexpr RecordKind kind = RecordKind::UserStatsStored;
    GameID gameID = 0;
    Result result = resultOK;
};

struct UserAchievementStored {
    static constexpr RecordKind kind = RecordKind::UserAchievementStored;
    GameID gameID = 0;
};

struct CreateItemResult {
    static constexpr RecordKind kind = RecordKind::CreateItemResult;
    Result result = resultOK;
    PublishedFileID fileID = 0;
};

struct SubmitItemUpdateResult {
    static constexpr RecordKind kind = RecordKind::SubmitItemUpdateResult;
    Result result = resultOK;
};

struct UGCQueryCompleted {
    static constexpr RecordKind kind = RecordKind::UGCQueryCompleted;
    UGCQueryHandle handle = 0;
    Result result = resultOK;
    std::uint32_t resultCount = 0;
};

// --- Other records -------------------------------------------------------------------------

// What a friend plays, and the lobby they are in (0 for none).
struct FriendGameInfo {
    GameID gameID = 0;
    SteamID lobbyID = 0;
};

// One result of a details query.
struct UGCDetails {
    Result result = resultOK;
    std::string title;
    std::string description;
};

// --- Registrations -------------------------------------------------------------------------

class SDK;

class CallbackSlot {
public:
    CallbackSlot(const CallbackSlot&) = delete;
    CallbackSlot& operator=(const CallbackSlot&) = delete;

protected:
    explicit CallbackSlot(RecordKind kind) : kind(kind) {}
    ~CallbackSlot() = default;

private:
    friend class SDK;
    virtual void run(const void* record) = 0;

    RecordKind kind;
};

class CallResultSlot {
public:
    CallResultSlot(const CallResultSlot&) = delete;
    CallResultSlot& operator=(const CallResultSlot&) = delete;

protected:
    explicit CallResultSlot(RecordKind kind) : kind(kind) {}
    ~CallResultSlot() = default;

    CallID pending = noCall;

private:
    friend class SDK;
    virtual void run(const void* record, bool ioFailure) = 0;

    RecordKind kind;
};

// A notification handler, registered for as long as this object lives.
template <typename Record>
class Callback : private CallbackSlot {
public:
    using Handler = std::function<void(const Record&)>;

    Callback(SDK& sdk, Handler handler);
    ~Callback();

private:
    void run(const void* record) override { handler(*static_cast<const Record*>(record)); }

    SDK& sdk;
    Handler handler;
};

// The result of one call at a time. ioFailure tells that the result could not be fetched;
// the record then holds nothing to rely on.
template <typename Record>
class CallResult : private CallResultSlot {
public:
    using Handler = std::function<void(const Record& record, bool ioFailure)>;

    CallResult(SDK& sdk, Handler handler);
    ~CallResult();

    // Waits for the result of this call instead of the one pending; noCall leaves none pending.
    void set(CallID call) { pending = call; }
    void cancel() { pending = noCall; }
    bool isPending() const { return pending != noCall; }

private:
    void run(const void* record, bool ioFailure) override
    {
        handler(*static_cast<const Record*>(record), ioFailure);
    }

    SDK& sdk;
    Handler handler;
};

// ---------------------------------------------------------------------------------------------

class SDK {
public:
    SDK() = default;
    SDK(const SDK&) = delete;
    SDK& operator=(const SDK&) = delete;
    virtual ~SDK() = default;

    // The library's own start, frame step and stop. init() answers false when the game is to
    // run without the platform.
    virtual bool init() = 0;
    virtual void runCallbacks() = 0;
    virtual void shutdown() = 0;

    // Utilities.
    virtual void setWarningMessageHook(WarningMessageHook hook) = 0;
    virtual AppID getAppID() = 0;

    // The application.
    virtual std::string getCurrentGameLanguage() = 0;
    virtual bool markContentCorrupt(bool missingFilesOnly) = 0;

    // Workshop items.
    virtual std::uint32_t getNumSubscribedItems() = 0;
    // Fills at most maxEntries ids; answers how many it wrote.
    virtual std::uint32_t getSubscribedItems(PublishedFileID* items, std::uint32_t maxEntries) = 0;
    virtual bool getItemInstallInfo(PublishedFileID item, std::uint64_t& sizeOnDisk, char* folder,
                                    std::uint32_t folderSize, std::uint32_t& timestamp) = 0;
    // 0 when the query cannot be made.
    virtual UGCQueryHandle createQueryUGCDetailsRequest(const PublishedFileID* items, std::uint32_t count) = 0;
    virtual CallID sendQueryUGCRequest(UGCQueryHandle query) = 0;
    virtual bool getQueryUGCResult(UGCQueryHandle query, std::uint32_t index, UGCDetails& details) = 0;
    virtual bool releaseQueryUGCRequest(UGCQueryHandle query) = 0;
    virtual CallID createItem(AppID app, std::int32_t fileType) = 0;
    virtual UGCUpdateHandle startItemUpdate(AppID app, PublishedFileID item) = 0;
    virtual bool setItemContent(UGCUpdateHandle update, const std::string& folder) = 0;
    virtual bool setItemTitle(UGCUpdateHandle update, const std::string& title) = 0;
    virtual bool setItemPreview(UGCUpdateHandle update, const std::string& file) = 0;
    virtual CallID submitItemUpdate(UGCUpdateHandle update, const std::string& changeNote) = 0;

    // Friends, the user's name and rich presence.
    virtual std::string getPersonaName() = 0;
    // No value clears the key.
    virtual bool setRichPresence(const std::string& key, const std::optional<std::string>& value) = 0;
    virtual void clearRichPresence() = 0;
    virtual std::int32_t getFriendCount(std::int32_t flags) = 0;
    virtual SteamID getFriendByIndex(std::int32_t index, std::int32_t flags) = 0;
    // False when the friend plays nothing.
    virtual bool getFriendGamePlayed(SteamID friendID, FriendGameInfo& info) = 0;
    virtual void activateGameOverlayInviteDialog(SteamID lobbyID) = 0;

    // Lobbies. Creation and entry answer through the LobbyCreated and LobbyEnter
    // notifications; their call ids are not needed.
    virtual CallID createLobby(LobbyType type, std::int32_t maxMembers) = 0;
    virtual CallID joinLobby(SteamID lobbyID) = 0;
    virtual void leaveLobby(SteamID lobbyID) = 0;
    virtual std::int32_t getLobbyDataCount(SteamID lobbyID) = 0;
    virtual bool getLobbyDataByIndex(SteamID lobbyID, std::int32_t index, char* key, std::int32_t keySize, char* value,
                                     std::int32_t valueSize) = 0;
    virtual bool setLobbyData(SteamID lobbyID, const std::string& key, const std::string& value) = 0;
    virtual bool setLobbyType(SteamID lobbyID, LobbyType type) = 0;
    // Answers through one LobbyDataUpdate notification.
    virtual bool requestLobbyData(SteamID lobbyID) = 0;

    // The user.
    virtual bool loggedOn() = 0;

    // Statistics and achievements.
    virtual bool requestCurrentStats() = 0;
    virtual bool getStat(const std::string& name, std::int32_t& value) = 0;
    virtual bool setStat(const std::string& name, std::int32_t value) = 0;
    virtual bool getAchievement(const std::string& name, bool& achieved) = 0;
    virtual bool setAchievement(const std::string& name) = 0;
    virtual bool storeStats() = 0;

    // The Callbacks of a record type registered now.
    std::size_t getCallbackCount(RecordKind kind) const;

protected:
    // For implementations, inside runCallbacks().
    template <typename Record>
    void deliver(const Record& record)
    {
        deliverRecord(Record::kind, &record);
    }
    // False when no CallResult waits for the call any more (the result was dropped).
    template <typename Record>
    bool complete(CallID call, const Record& record, bool ioFailure)
    {
        return completeCall(Record::kind, call, &record, ioFailure);
    }

private:
    template <typename>
    friend class Callback;
    template <typename>
    friend class CallResult;

    void add(CallbackSlot& slot);
    void remove(CallbackSlot& slot);
    void add(CallResultSlot& slot);
    void remove(CallResultSlot& slot);
    void deliverRecord(RecordKind kind, const void* record);
    bool completeCall(RecordKind kind, CallID call, const void* record, bool ioFailure);
    void compact();

    // Per record kind; a slot removed while a delivery runs is left as a null entry until the
    // outermost delivery ends, so the running loop never sees the vector shrink.
    std::array<std::vector<CallbackSlot*>, static_cast<std::size_t>(RecordKind::count)> callbacks;
    std::vector<CallResultSlot*> callResults;
    int deliveryDepth = 0;
    bool removedDuringDelivery = false;
};

template <typename Record>
Callback<Record>::Callback(SDK& sdk, Handler handler) : CallbackSlot(Record::kind), sdk(sdk), handler(std::move(handler))
{
    sdk.add(*this);
}

template <typename Record>
Callback<Record>::~Callback()
{
    sdk.remove(*this);
}

template <typename Record>
CallResult<Record>::CallResult(SDK& sdk, Handler handler)
    : CallResultSlot(Record::kind), sdk(sdk), handler(std::move(handler))
{
    sdk.add(*this);
}

template <typename Record>
CallResult<Record>::~CallResult()
{
    sdk.remove(*this);
}

} // namespace ferun::distribution::steam
