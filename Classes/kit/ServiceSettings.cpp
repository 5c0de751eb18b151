/*
 * Loads the JSON settings file into one process-wide object that the static accessors reach
 * through instance(). The first access of whatever kind triggers the load. Later reload and
 * setWebEndpoint write into that same object, so a reference obtained from get() stays valid but
 * shows the new values. A missing file, a wrong shape or a missing entry is logged and leaves the
 * strings concerned empty.
 */
#include "kit/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Log.h"

namespace {

// An entry of another type counts as missing: "qqAppId": 123 leaves out untouched, "qqAppId":
// "123" is copied.
void take(const nlohmann::json& j, const char* name, std::string& out) {
    auto it = j.find(name);
    if (it != j.end() && it->is_string()) {
        out = it->get<std::string>();
        return;
    }
    engine::log("%s: no text entry \"%s\"; it stays empty", ServiceSettings::kFile, name);
}

}  // namespace

ServiceSettings& ServiceSettings::instance() {
    static ServiceSettings settings = load();
    return settings;
}

const ServiceSettings& ServiceSettings::get() { return instance(); }

// Overwrites the object in place, which also puts webTimeout back to 0, since load never reads it.
// As the very first call it reads the file twice.
void ServiceSettings::reload() { instance() = load(); }

void ServiceSettings::setWebEndpoint(const std::string& endpoint, double timeout) {
    instance().webEndpoint = endpoint;
    instance().webTimeout = timeout;
}

ServiceSettings ServiceSettings::load() {
    ServiceSettings s;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(kFile)) {
        engine::log("%s is missing; the service keys stay empty", kFile);
        return s;
    }
    const nlohmann::json j = engine::parseJson(files->getStringFromFile(kFile));
    if (!j.is_object()) {
        engine::log("%s is no JSON object; the service keys stay empty", kFile);
        return s;
    }
    take(j, "analyticsAppKey", s.analyticsAppKey);
    take(j, "qqAppId", s.qqAppId);
    take(j, "qqAppKey", s.qqAppKey);
    take(j, "renrenAppId", s.renrenAppId);
    take(j, "renrenAppKey", s.renrenAppKey);
    take(j, "renrenAppSecret", s.renrenAppSecret);
    take(j, "webRoot", s.webRoot);
    take(j, "webEndpoint", s.webEndpoint);
    if (auto c = j.find("contacts"); c != j.end() && c->is_object()) {
        take(*c, "company", s.contacts.company);
        take(*c, "serviceQQ", s.contacts.serviceQQ);
        take(*c, "playerGroupQQ", s.contacts.playerGroupQQ);
        take(*c, "weChatAccount", s.contacts.weChatAccount);
        take(*c, "weibo", s.contacts.weibo);
        take(*c, "website", s.contacts.website);
        take(*c, "email", s.contacts.email);
    } else {
        engine::log("%s: no \"contacts\" object; the contact lines stay empty", kFile);
    }
    auto pairs = j.find("weChat");
    // A list of another length is refused whole, so one pair alone fills neither slot.
    if (pairs == j.end() || !pairs->is_array() || pairs->size() != 2) {
        engine::log("%s: \"weChat\" is not a list of two pairs; they stay empty", kFile);
        return s;
    }
    for (size_t i = 0; i < 2; ++i) {
        if (!(*pairs)[i].is_object()) {
            // Pairs are counted from 1 in the log: i = 0 is reported as pair 1.
            engine::log("%s: \"weChat\" pair %zu is no object; it stays empty", kFile, i + 1);
            continue;
        }
        take((*pairs)[i], "appId", s.weChat[i].appId);
        take((*pairs)[i], "appSecret", s.weChat[i].appSecret);
    }
    return s;
}
