// Everything the save record holds, as plain values: the scalar fields of
// sections 1 to 3 and the collections of sections 4 to 12. The field table
// (ProfileRecord.h) says where each scalar is stored and what it starts at.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/LeagueTable.h"
#include "data/Mailbox.h"
#include "data/TaskBook.h"
#include "data/UserRecords.h"

struct ProfileState {
    // section 1
    int diamond = 0;
    int coin = 0;
    int maxScore = 0;
    int maxDistance = 0;
    int curSelRole = 0;
    int lastSignInDay = 0;
    int accSignInDay = 0;
    int yueKaCount = 0;
    int shouChongCount = 0;
    int yueKaTime = 0;
    int heartStart = 0;
    // section 2
    int randNum = 0;
    int fantuan = 0;
    std::string nickName;
    int guideStep = 0;
    int accumCoin = 0;
    int acuDistance = 0;
    int musicFlag = 0;
    // section 3
    int nameTime = 0;
    int heartTime = 0;
    int taskFerushTime = 0;
    int libaoTime = 0;
    int vip = 0;
    int disIndex = 0;
    int disAllTime = 0;
    int dailyShareTime = 0;
    int vip1Time = 0;
    int vip2Time = 0;
    int vip1Count = 0;
    int vip2Count = 0;
    // sections 4 to 12; the task book and the league also hold scalars of sections 1 to 3
    std::map<int, _role_user> roles;
    std::map<int, int> props;
    TaskBook tasks;  // tasks (6), counters (7)
    std::map<int, int> skills;
    Mailbox mails;
    LeagueTable league;  // rows (10)
    std::map<int, int> packPayInfo;
    std::set<int> exchangeBatches;
};
