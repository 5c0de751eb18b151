// The widget message bus: delivery order, duplicates and unregistering.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bus/CUiManage.h"
#include "engine/core/Ref.h"

namespace {

// Registers small recording listeners on the shared message bus and compares the log they write
// with the calls expected. Each handler call appends name, message number and value to a vector
// that the test owns, so both the order and the number of calls can be read from it. Every test
// gets its bus from the same getInstance(), so a test that registers a listener also unregisters
// it before that local object goes away.
class Listener : public engine::Ref {
public:
    explicit Listener(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    int handleMsg(WIDGET_MSG msg, void* data) {
        // A non-null payload must point to an int; null is logged as 0.
        m_log->push_back(m_name + ":" + std::to_string(msg) + ":" +
                         std::to_string(data ? *static_cast<int*>(data) : 0));
        return 0;
    }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

}  // namespace

TEST(MessageBus, DeliversSynchronouslyInRegistrationOrder) {
    CUiManage* bus = CUiManage::getInstance();
    std::vector<std::string> log;
    Listener a(&log, "a"), b(&log, "b");
    // b goes first, so registration order differs from the order of declaration and of names.
    bus->registerMessage(WIDGET_MSG_MAIL_ANSWERED, &Listener::handleMsg, &b);
    bus->registerMessage(WIDGET_MSG_MAIL_ANSWERED, &Listener::handleMsg, &a);
    int id = 7;
    EXPECT_EQ(bus->sendMessage(WIDGET_MSG_MAIL_ANSWERED, &id), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"b:5:7", "a:5:7"}));
    log.clear();
    EXPECT_EQ(bus->sendMessage(WIDGET_MSG_SKILL_GRANTED, &id), 0);  // nobody listens
    EXPECT_TRUE(log.empty());
    bus->unRegisterMessage(WIDGET_MSG_MAIL_ANSWERED, &Listener::handleMsg, &a);
    bus->unRegisterMessage(WIDGET_MSG_MAIL_ANSWERED, &Listener::handleMsg, &b);
    bus->sendMessage(WIDGET_MSG_MAIL_ANSWERED, &id);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bus->handlerCount(WIDGET_MSG_MAIL_ANSWERED), 0u);
}

TEST(MessageBus, TwiceRegisteredIsTwiceCalledAndOneUnregisterRemovesOne) {
    CUiManage* bus = CUiManage::getInstance();
    std::vector<std::string> log;
    Listener a(&log, "a");
    bus->registerMessage(WIDGET_MSG_RELAY_RESUME, &Listener::handleMsg, &a);
    bus->registerMessage(WIDGET_MSG_RELAY_RESUME, &Listener::handleMsg, &a);
    bus->sendMessage(WIDGET_MSG_RELAY_RESUME, nullptr);
    EXPECT_EQ(log.size(), 2u);
    bus->unRegisterMessage(WIDGET_MSG_RELAY_RESUME, &Listener::handleMsg, &a);
    log.clear();
    bus->sendMessage(WIDGET_MSG_RELAY_RESUME, nullptr);
    // One of the two registrations is left, so one call is logged; the null payload gives the 0.
    EXPECT_EQ(log, std::vector<std::string>{"a:4:0"});
    Listener other(&log, "o");
    // Same method but another object: the count staying at 1 shows that the object is part of the
    // match.
    bus->unRegisterMessage(WIDGET_MSG_RELAY_RESUME, &Listener::handleMsg, &other);  // not there
    EXPECT_EQ(bus->handlerCount(WIDGET_MSG_RELAY_RESUME), 1u);
    bus->unRegisterMessage(WIDGET_MSG_RELAY_RESUME, &Listener::handleMsg, &a);
    EXPECT_EQ(bus->handlerCount(WIDGET_MSG_RELAY_RESUME), 0u);
}

TEST(MessageBus, StartScreenPayloadCarriesItsIdAndData) {
    int tool = 1003;
    MSGDATA payload(MSGDATA_TOOL_COUNT, &tool);
    EXPECT_EQ(payload.getMsgId(), 16);
    EXPECT_EQ(*static_cast<int*>(payload.getData()), 1003);
    MSGDATA empty(MSGDATA_MAIL_BADGE, nullptr);
    EXPECT_EQ(empty.getData(), nullptr);
}
