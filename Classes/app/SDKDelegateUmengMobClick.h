// The analytics client of the game: started at launch with the channel
// name, told when the app goes to the background and comes back, and ended
// on exit.
//
// The client itself is outside the game: whoever embeds the game (the host
// app) plugs it in with setClient before launch. Without a client every call
// does nothing, so the game runs the same with or without analytics.
//
// Only the calls the application hooks make are here so far; the share menu
// comes with the host bridge.
#pragma once
#include <functional>
#include <string>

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

    // The application key the client is started with.
    static const char* const kAppKey;

    static void setClient(Client client);

    // Schedules the client's per-frame update (for the rest of the process)
    // and starts it with the key and the channel name.
    static void startWithAppKey();
    static void enterBackground();
    static void enterForeground();
    static void end();
    // SEAM: the share menu (picture path, may be empty) comes with the host
    // bridge; until then it only logs that it is not built.
    static void openShareMenu(const std::string& picture);

    SDKDelegateUmengMobClick() = delete;

private:
    static Client& client();
};
