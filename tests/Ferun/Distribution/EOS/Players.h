#pragma once

#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/EOS/Matchmaking.h"
#include "Ferun/Distribution/EOS/User.h"

#include "Support/Distribution/EOS/ScriptedSDK.h"
#include "Support/TestCore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// What the platform's tests share: an engine core made from a command line, and players whose
// distribution object runs on the scripted library.
namespace ferun::test::eos {

using namespace ferun::distribution::eos;
using ferun::test::TestCore;

// A registration of the right forms.
inline Registration testRegistration()
{
    return {"5c1e8b3a9d6f04e27b8a1c5d3e9f6a21", "e27a1c94b6d03f5a8e1d7c29b4a60f13", "Qm7Rt2Wx9Kb4Np6Lz3Hv8Jc5Fd1Gs0Ty",
            "Zr8Nq+Lb4Wv7Xe/Tk2Pm9Hc6Jd3Fy1Gs5Ua0Oi+Bw7Q", "b3c95a1e07d24f8e9a6c1d5b2e8f7034"};
}

inline const std::vector<std::string> overlayLayers{"VK_LAYER_KHRONOS_validation", "VK_LAYER_EOS_Overlay"};

// One player of the scripted service.
class Player {
public:
    Player(TestCore& core, const std::shared_ptr<ScriptedService>& service)
        : sdk(std::make_shared<ScriptedSDK>(service)),
          distribution(std::make_unique<ferun::distribution::Distribution>(&core.get()))
    {
        distribution->getEOS().setSDK(sdk);
    }

    EOS& eos() { return distribution->getEOS(); }
    User& user() { return *eos().getUser(); }
    Matchmaking& matchmaking() { return *eos().getMatchmaking(); }

    void start()
    {
        const Registration registration = testRegistration();
        eos().initialize(registration.productID, registration.sandboxID, registration.clientID,
                         registration.clientSecret, registration.deploymentID);
    }

    // Frames of the main loop.
    void tick(int frames = 1)
    {
        for (int frame = 0; frame < frames; ++frame) {
            distribution->update();
        }
    }

    // Started and logged in with a kept login of that account.
    void logIn(const std::string& account)
    {
        sdk->setKeptLogin(account);
        sdk->getService().addProductUser(account);
        start();
        tick(2);
    }

    std::shared_ptr<ScriptedSDK> sdk;
    std::unique_ptr<ferun::distribution::Distribution> distribution;
};

// Every message the login and the lobbies send, by name, in order.
class Recorder : public UserListener, public MatchmakingListener {
public:
    void onMessage(const UserLogOutSucceededMessage&) override { messages.push_back("LogOutSucceeded"); }
    void onMessage(const UserLogOutFailedMessage&) override { messages.push_back("LogOutFailed"); }
    void onMessage(const UserLogInSucceededMessage&) override { messages.push_back("LogInSucceeded"); }
    void onMessage(const UserLogInFailedMessage&) override { messages.push_back("LogInFailed"); }
    void onMessage(const MatchmakingLobbyLeftMessage&) override { messages.push_back("LobbyLeft"); }
    void onMessage(const MatchmakingLobbyJoinedMessage&) override { messages.push_back("LobbyJoined"); }
    void onMessage(const MatchmakingLobbyCreatedMessage&) override { messages.push_back("LobbyCreated"); }

    // The messages since the last call.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(messages);
        return taken;
    }

    std::vector<std::string> messages;
};

// The log lines that begin with "[EOS] " or hold it after a warning's source position.
inline std::vector<std::string> platformLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        const std::size_t at = line.find("[EOS] ");
        if (at == 0 || (at != std::string::npos && line.find(": Warning: [EOS] ") != std::string::npos)) {
            found.push_back(line.substr(at));
        }
    }
    return found;
}

} // namespace ferun::test::eos
