// The analytics client of the game: started at launch with the channel
// name, told when the app goes to the background and comes back, and ended
// on exit.
//
// The client itself is outside the game: whoever embeds the game (the host
// app) plugs it in with setClient before launch. Without a client every call
// does nothing, so the game runs the same with or without analytics.
//
// The share menu goes through the share client the host plugs in the same
// way (setShareClient). Its result arrives on the host's thread and is
// copied into a task for the game thread. The keys of both clients come
// from the settings file (ServiceSettings), never from the code.
#pragma once
#include <functional>
#include <string>
#include <vector>

class SDKDelegateUmengMobClick {
public:
    // The outside client's entry points; any of them may be left empty.
    struct Client {
        std::function<void(const std::string& appKey, const std::string& channel)> start;
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
        std::function<void()> end;
        // The client's own work, due once a frame from its start on.
        std::function<void()> update;
    };

    // The share client's entry points; any may be left empty.
    struct ShareClient {
        using Result = std::function<void(int platform, int status, const std::string& message)>;
        std::function<void(const std::string& appKey)> create;
        std::function<void(const std::string& appId, const std::string& appKey)> setQQAppIdAndAppKey;
        std::function<void(const std::string& appId, const std::string& appSecret)> setWeiXinAppInfo;
        std::function<void(bool)> setLogEnable;
        std::function<void(const std::string& url)> setTargetUrl;
        std::function<void(const std::vector<int>& platforms)> setPlatforms;
        std::function<void(int platform, const std::string& redirectUrl)> setSsoAuthorization;
        std::function<void(int platform, const std::string& text, const std::string& picture, const std::string& title,
                           const std::string& link)>
            setPlatformShareContent;
        std::function<void(const std::string& appId, const std::string& appKey, const std::string& appSecret)>
            setRenrenAppInfo;
        std::function<void(const std::string& text, const std::string& picture, Result result)> openShare;
    };

    // Status codes of a share result.
    static constexpr int kShareStarted = 100;
    static constexpr int kShareDone = 200;

    // The clients the host installed, for the game's lifetime (owned by the
    // game context).
    struct Clients {
        Client analytics;
        ShareClient share;
    };

    static void setClient(Client client);
    static void setShareClient(ShareClient client);

    // Schedules the client's per-frame update (for the rest of the process)
    // and starts it with the key and the channel name.
    static void startWithAppKey();
    static void enterBackground();
    static void enterForeground();
    static void end();
    // The web picture of the player's selected role and current skill.
    static std::string getShareFileUrl();
    // Sets the share client up and opens its menu; an empty path shares the
    // web picture.
    static void openShareMenu(const std::string& picturePath);
    // The share client's result, on any thread: posted to the game thread.
    static void onShareResult(int platform, int status, const std::string& message);

    SDKDelegateUmengMobClick() = delete;

private:
    static Client& client();
    static ShareClient& shareClient();
    static void handleShareResult(int platform, int status);
};
