#include "Players.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace ferun::test::steam;

namespace {

std::shared_ptr<ScriptedSDK> runningSDK()
{
    auto sdk = std::make_shared<ScriptedSDK>();
    EXPECT_TRUE(sdk->init());
    return sdk;
}

} // namespace

TEST(SteamSDK, NotificationsArriveOnlyInTheFrameStepAndOnlyWhileRegistered)
{
    const auto sdk = runningSDK();
    Lines heard;
    const auto hear = [&](const std::string& name) {
        return [&heard, name](const GameLobbyJoinRequested& record) {
            heard.push_back(name + " " + std::to_string(record.lobbyID));
        };
    };
    auto first = std::make_unique<Callback<GameLobbyJoinRequested>>(*sdk, hear("first"));
    std::unique_ptr<Callback<GameLobbyJoinRequested>> third;
    std::unique_ptr<Callback<GameLobbyJoinRequested>> added;
    // While the delivery runs, the second handler destroys the third and registers another,
    // which hears only the records that come after.
    const Callback<GameLobbyJoinRequested> second(*sdk, [&](const GameLobbyJoinRequested& record) {
        heard.push_back("second " + std::to_string(record.lobbyID));
        third.reset();
        if (added == nullptr) {
            added = std::make_unique<Callback<GameLobbyJoinRequested>>(*sdk, hear("added"));
        }
    });
    third = std::make_unique<Callback<GameLobbyJoinRequested>>(*sdk, hear("third"));
    const Callback<LobbyEnter> otherKind(*sdk, [&](const LobbyEnter&) { heard.push_back("other kind"); });
    EXPECT_EQ(sdk->getCallbackCount(RecordKind::GameLobbyJoinRequested), 3u);

    sdk->acceptJoinRequest(7);
    EXPECT_TRUE(heard.empty());
    sdk->runCallbacks();
    EXPECT_EQ(heard, (Lines{"first 7", "second 7"}));
    EXPECT_EQ(sdk->getCallbackCount(RecordKind::GameLobbyJoinRequested), 3u);

    heard.clear();
    first.reset();
    sdk->acceptJoinRequest(8);
    sdk->runCallbacks();
    EXPECT_EQ(heard, (Lines{"second 8", "added 8"}));
    sdk->runCallbacks();
    EXPECT_EQ(heard.size(), 2u);
}

TEST(SteamSDK, AHandlerThatRemovesOthersOrThrowsLeavesTheRegistrationsWhole)
{
    const auto sdk = runningSDK();
    Lines heard;
    std::unique_ptr<Callback<LobbyEnter>> victim;
    const Callback<LobbyEnter> killer(*sdk, [&](const LobbyEnter& record) {
        victim.reset();
        if (record.lobbyID == 2) {
            throw std::runtime_error("handler failed");
        }
    });
    victim = std::make_unique<Callback<LobbyEnter>>(*sdk, [&](const LobbyEnter&) { heard.push_back("victim"); });
    const Callback<LobbyEnter> last(*sdk, [&](const LobbyEnter& record) {
        heard.push_back("last " + std::to_string(record.lobbyID));
    });

    sdk->queueNotification(LobbyEnter{1, enterResponseSuccess});
    sdk->runCallbacks();
    EXPECT_EQ(heard, Lines{"last 1"});
    EXPECT_EQ(sdk->getCallbackCount(RecordKind::LobbyEnter), 2u);

    sdk->queueNotification(LobbyEnter{2, enterResponseSuccess});
    EXPECT_THROW(sdk->runCallbacks(), std::runtime_error);
    victim = std::make_unique<Callback<LobbyEnter>>(*sdk, [&](const LobbyEnter&) { heard.push_back("victim"); });
    EXPECT_EQ(sdk->getCallbackCount(RecordKind::LobbyEnter), 3u);
    victim.reset();
    EXPECT_EQ(sdk->getCallbackCount(RecordKind::LobbyEnter), 2u);
}

// A slot waits for one call at a time: a newer call drops the older one's result, and a slot
// destroyed drops its call. The I/O-failure flag reaches the handler.
TEST(SteamSDK, CallResultsReachOnlyTheNewestCallOfALivingSlot)
{
    const auto sdk = runningSDK();
    struct Heard {
        Result result;
        PublishedFileID item;
        bool ioFailure;
    };
    std::vector<Heard> heard;
    auto slot = std::make_unique<CallResult<CreateItemResult>>(*sdk, [&](const CreateItemResult& record, bool ioFailure) {
        heard.push_back({record.result, record.fileID, ioFailure});
    });
    EXPECT_FALSE(slot->isPending());

    const CallID older = sdk->createItem(2410, workshopFileTypeCommunity);
    slot->set(older);
    const CallID newer = sdk->createItem(2410, workshopFileTypeCommunity);
    slot->set(newer);
    EXPECT_NE(older, newer);
    EXPECT_TRUE(heard.empty());
    sdk->runCallbacks();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].result, resultOK);
    EXPECT_NE(sdk->getService().findItem(heard[0].item), nullptr);
    EXPECT_FALSE(heard[0].ioFailure);
    EXPECT_EQ(sdk->getDroppedResultCount(), 1u);
    EXPECT_FALSE(slot->isPending());

    // The I/O failure comes with its flag. A result that no slot waits for is dropped.
    sdk->failNext("createItem", resultTimeout, true);
    slot->set(sdk->createItem(2410, workshopFileTypeCommunity));
    EXPECT_NE(sdk->submitItemUpdate(sdk->startItemUpdate(2410, heard[0].item), "note"), noCall);
    sdk->runCallbacks();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].result, resultTimeout);
    EXPECT_TRUE(heard[1].ioFailure);
    EXPECT_EQ(sdk->getDroppedResultCount(), 2u);

    // The handler may start the next call in its own slot; that result comes a frame later.
    CallResult<CreateItemResult>* self = nullptr;
    CallResult<CreateItemResult> chained(*sdk, [&](const CreateItemResult& record, bool ioFailure) {
        heard.push_back({record.result, record.fileID, ioFailure});
        self->set(sdk->createItem(2410, workshopFileTypeCommunity));
    });
    self = &chained;
    chained.set(sdk->createItem(2410, workshopFileTypeCommunity));
    sdk->runCallbacks();
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_TRUE(chained.isPending());
    sdk->runCallbacks();
    EXPECT_EQ(heard.size(), 4u);
    chained.cancel();
    sdk->runCallbacks();
    EXPECT_EQ(heard.size(), 4u);

    // A slot that goes drops its call.
    slot->set(sdk->createItem(2410, workshopFileTypeCommunity));
    slot.reset();
    sdk->runCallbacks();
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(sdk->getDroppedResultCount(), 4u);
}

TEST(SteamSDK, AfterShutdownNothingAnswersOrArrives)
{
    const auto sdk = runningSDK();
    sdk->addStat("Wins", 3);
    int heard = 0;
    const Callback<GameLobbyJoinRequested> callback(*sdk, [&](const GameLobbyJoinRequested&) { ++heard; });
    sdk->acceptJoinRequest(5);
    sdk->shutdown();
    sdk->runCallbacks();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(sdk->getPersonaName(), "");
    EXPECT_EQ(sdk->getAppID(), 0u);
    EXPECT_FALSE(sdk->requestLobbyData(5));
    EXPECT_EQ(sdk->createLobby(LobbyType::Public, 4), noCall);
    EXPECT_FALSE(sdk->markContentCorrupt(false));
    EXPECT_FALSE(sdk->setRichPresence("status", std::nullopt));
}
