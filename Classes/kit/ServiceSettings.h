// The keys of the outside services (analytics, the share platforms) and the
// maker's web root and contact lines, read once from the settings file "config/services.json"
// rather than built into the code. The values are never logged or shown: a
// missing or broken file, or a missing entry, is logged by name only and
// leaves that value empty.
#pragma once
#include <string>

class ServiceSettings {
public:
    struct WeChatPair {
        std::string appId;
        std::string appSecret;
    };

    static constexpr const char* kFile = "config/services.json";

    // Read on first use.
    static const ServiceSettings& get();
    // Reads the file again (tests, or a host that changed it).
    static void reload();
    // Points the web service elsewhere until the next reload (a test's
    // loopback server).
    static void setWebEndpoint(const std::string& endpoint, double timeout = 0);

    std::string analyticsAppKey;
    std::string qqAppId;
    std::string qqAppKey;
    WeChatPair weChat[2];
    std::string renrenAppId;
    std::string renrenAppKey;
    std::string renrenAppSecret;
    std::string webRoot;
    // Scheme and host of the maker's web service (the gift-code exchange).
    std::string webEndpoint;
    // Seconds a web request may take in all; 0 keeps the HTTP client's default.
    double webTimeout = 0;
    // The maker's contact lines of the settings' version page.
    struct Contacts {
        std::string company;
        std::string serviceQQ;
        std::string playerGroupQQ;
        std::string weChatAccount;
        std::string weibo;
        std::string website;
        std::string email;
    } contacts;

private:
    // The game context's settings, read on first use.
    static ServiceSettings& instance();
    static ServiceSettings load();
    bool loaded_ = false;
};
