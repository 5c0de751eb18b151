/*
 * Checks the call logs kept by two singleton clients and, for the share client, how a result
 * posted by hand reaches a callback. Both tests reset their client first and last, because the
 * instance outlives the test and would carry its log into the next one. The logs are compared
 * whole, so the order of calls and the text of their arguments both count.
 */
#include <gtest/gtest.h>

#include "AnalyticsClient.h"
#include "ShareClient.h"

namespace {

TEST(AnalyticsClient, RecordsCallsInOrderAndDrains) {
    AnalyticsClient* a = AnalyticsClient::getInstance();
    a->reset();
    EXPECT_FALSE(a->isStarted());
    a->start("0123456789abcdef01234567", "xiaomi");
    a->pump();
    a->pump();
    a->enterBackground();
    a->enterForeground();
    a->end();
    // Pumps are only counted; the two of them leave no entry in the log below.
    EXPECT_EQ(a->pumpCount(), 2u);
    std::vector<RecordedCall> expected = {
        {"start", {"(24 characters)", "xiaomi"}},  // a key is never shown
        {"background", {}},
        {"foreground", {}},
        {"end", {}},
    };
    EXPECT_EQ(a->calls(), expected);
    EXPECT_FALSE(a->isStarted());
    // calls() left the log in place; drainCalls() hands it over and empties it, so this order
    // matters.
    EXPECT_EQ(a->drainCalls(), expected);
    EXPECT_TRUE(a->drainCalls().empty());
    a->reset();
}

TEST(ShareClient, RecordsSetUpAndDeliversResultsToTheLastOpenedShare) {
    ShareClient* s = ShareClient::getInstance();
    s->reset();
    // With no share open there is no callback to run, and respond() reports that with false.
    EXPECT_FALSE(s->respond(1, 200, "no share open"));

    s->create("key");
    s->setQQApp("1104706523", "qqkey");
    s->setWeChatApp("wx01", "0123456789");
    s->setRenrenApp("478213", "k", "");
    s->setPlatforms({2, 1, 3, 4, 0, 5});
    s->setPlatformContent(0, "text", "pic.png", "title", "");
    s->setLogEnabled(true);
    std::vector<std::string> got;
    s->openShare("first", "", [&](int p, int st, const std::string& m) {
        got.push_back("first " + std::to_string(p) + " " + std::to_string(st) + " " + m);
    });
    s->openShare("second", "shot.png", [&](int p, int st, const std::string& m) {
        got.push_back("second " + std::to_string(p) + " " + std::to_string(st) + " " + m);
    });
    EXPECT_TRUE(s->respond(1, 200, "ok"));
    EXPECT_TRUE(s->respond(3, 100, "started"));
    // The second share replaced the first one's callback, and it stays open after a result, so
    // both arrive there.
    EXPECT_EQ(got, (std::vector<std::string>{"second 1 200 ok", "second 3 100 started"}));

    // Secrets are logged by length, "key" as "(3 characters)" and an empty one as "(none)", while
    // an empty plain text stays empty.
    std::vector<RecordedCall> expected = {
        {"create", {"(3 characters)"}},
        {"setQQApp", {"1104706523", "(5 characters)"}},
        {"setWeChatApp", {"wx01", "(10 characters)"}},
        {"setRenrenApp", {"478213", "(1 characters)", "(none)"}},
        {"setPlatforms", {"2", "1", "3", "4", "0", "5"}},
        {"setPlatformContent", {"0", "text", "pic.png", "title", ""}},
        {"setLogEnabled", {"true"}},
        {"openShare", {"first", ""}},
        {"openShare", {"second", "shot.png"}},
    };
    EXPECT_EQ(s->drainCalls(), expected);
    EXPECT_TRUE(s->calls().empty());
    s->reset();
    EXPECT_FALSE(s->respond(1, 200, "after reset"));
}

}  // namespace
