// The mailbox: ids, quiz titles and questions, and the badge messages.
#include <set>

#include "ProfileTestSupport.h"
#include "data/Mailbox.h"
#include "data/Util.h"

using namespace profiletest;

// Types 11 to 13 are quiz mails: the title passed in is replaced by the name of the paper, while
// the content is kept. The id 99 is ignored because the mailbox numbers its mails itself.
TEST_F(ProfileTest, FirstQuizMailGetsIdOneItsPaperTitleAQuestionOfItsLevelAndTheBadgeMessage) {
    UserDataManager& p = load();
    EXPECT_EQ(p.pushOneMail(_mailMsg(12, "ignored", "kept", 99), false), 0);
    ASSERT_EQ(p.getMails().size(), 1u);
    const _mailMsg& m = p.getMails().at(1);
    EXPECT_EQ(m.id, 1);
    EXPECT_EQ(m.title, "答题B卷");
    EXPECT_EQ(m.content, "kept");
    EXPECT_EQ(m.getType(), 12);
    EXPECT_TRUE(m.getQuestionId() == 5 || m.getQuestionId() == 7) << m.kind;  // the Number 2 questions
    EXPECT_EQ(recorder->ids, std::vector<int>{MSGDATA_MAIL_BADGE});
    p.pushOneMail(_mailMsg(11, "", ""), false);
    EXPECT_EQ(p.getMails().at(2).title, "答题A卷");
    // The kind carries the question in front of the two-digit type, so 911 is question 9 with type
    // 11. A single value can be expected here only while the fixture has one question for this
    // type.
    EXPECT_EQ(p.getMails().at(2).kind, 911);
    p.pushOneMail(_mailMsg(13, "", ""), false);
    EXPECT_EQ(p.getMails().at(3).title, "答题C卷");
    EXPECT_EQ(recorder->count(MSGDATA_MAIL_BADGE), 1);  // only the first mail
}

TEST_F(ProfileTest, MailIdsFollowTheHighestId) {
    UserDataManager& p = load();
    for (int i = 0; i < 4; ++i) p.pushOneMail(_mailMsg(10, "", ""), false);
    p.removeOneMail(2, false);
    p.removeOneMail(3, false);
    p.pushOneMail(_mailMsg(10, "", ""), false);
    // Ids 2 and 3 are free at this point, yet the new mail gets 5, because gaps are not filled.
    EXPECT_TRUE(p.getMails().count(5));  // {1, 4} -> 5
    p.removeOneMail(4, false);
    p.removeOneMail(5, false);
    p.pushOneMail(_mailMsg(10, "", ""), false);
    // An id identifies a mail only while that mail is held: 2 was removed above and is now given
    // out again.
    EXPECT_TRUE(p.getMails().count(2));  // {1} -> 2
    EXPECT_EQ(p.getMails().size(), 2u);
}

TEST_F(ProfileTest, RemovingTheLastMailSendsTheBadgeMessage) {
    UserDataManager& p = load();
    p.pushOneMail(_mailMsg(10, "", ""), false);
    p.pushOneMail(_mailMsg(14, "", ""), false);
    // The first push sent a badge message of its own, which would otherwise be counted below.
    recorder->clear();
    EXPECT_EQ(p.removeOneMail(1, false), 0);
    EXPECT_TRUE(recorder->ids.empty());
    // The return value is 0 whether or not the id was held, so the size is what shows that nothing
    // went.
    EXPECT_EQ(p.removeOneMail(7, false), 0);  // not there: nothing removed
    EXPECT_EQ(p.getMails().size(), 1u);
    EXPECT_EQ(p.removeOneMail(2, true), 0);
    EXPECT_EQ(recorder->ids, std::vector<int>{MSGDATA_MAIL_BADGE});
    EXPECT_EQ(Util::spilt(storedText(), "#")[9], "");
}

TEST_F(ProfileTest, OtherMailTypesAreAddedUnchanged) {
    UserDataManager& p = load();
    p.pushOneMail(_mailMsg(10, "hello", "world"), false);
    p.pushOneMail(_mailMsg(14, "t", "c"), false);
    EXPECT_EQ(p.getMails().at(1).kind, 10);
    EXPECT_EQ(p.getMails().at(1).title, "hello");
    EXPECT_EQ(p.getMails().at(2).kind, 14);
    EXPECT_EQ(p.getMails().at(2).content, "c");
}

// If both questions are equally likely, 30 draws miss one of them with a chance of 2 in 2^30.
TEST_F(ProfileTest, QuestionsOfALevelAreAllPicked) {
    UserDataManager& p = load();
    std::set<int> questions;
    for (int i = 0; i < 30; ++i) {
        p.pushOneMail(_mailMsg(13, "", ""), false);
        // The map is ordered by id and a new mail takes the highest one, so the last entry is the
        // mail just pushed.
        questions.insert(p.getMails().rbegin()->second.getQuestionId());
    }
    EXPECT_EQ(questions, (std::set<int>{1, 2}));
}

TEST_F(ProfileTest, QuizLevelWithoutQuestionsCarriesTheTypeAlone) {
    // The table has to be replaced before load(). Its one question has Number 1, which type 11
    // does not draw from.
    tables["paper.csv"] = csv("ID,Number,Question,Answer1,Answer2,Answer3,Answer4",
                              "int,int,string,string,string,string,string", {"1,1,q,a,b,c,d"});
    UserDataManager& p = load();
    EXPECT_EQ(p.pushOneMail(_mailMsg(11, "", ""), false), 0);
    EXPECT_EQ(p.getMails().at(1).kind, 11);
    EXPECT_EQ(p.getMails().at(1).getQuestionId(), 0);
    EXPECT_EQ(p.getMails().at(1).title, "答题A卷");
}

TEST_F(ProfileTest, MailTextsNeverCarryRecordSeparators) {
    UserDataManager& p = load();
    p.pushOneMail(_mailMsg(10, "a#b", "c+d*e"), true);
    EXPECT_EQ(p.getMails().at(1).title, "ab");
    EXPECT_EQ(p.getMails().at(1).content, "cde");
    // A second manager reads what the first one saved. A separator left in a text would split the
    // record there and give a log line or a different text.
    UserDataManager again(dm.get());
    again.loadUserData("defaultuser");
    EXPECT_EQ(profileLogLines(), 0);
    EXPECT_EQ(again.toRecordText(), p.toRecordText());
}

TEST(MailboxValue, IdsCountOnFromTheHighestHeldAndARestoredIdIsKeptAsStored) {
    Mailbox box;
    box.restore(_mailMsg(10, "a", "", 7));
    box.restore(_mailMsg(11, "repeat", "", 7));  // the first of a repeated id stays
    EXPECT_EQ(box.all().at(7).title, "a");
    // The id 99 is ignored: the highest held is 7, so the mail becomes 8.
    EXPECT_EQ(box.push(_mailMsg(10, "b", "", 99)), 8);
    EXPECT_EQ(box.all().at(8).id, 8);
    EXPECT_TRUE(box.remove(8));
    EXPECT_FALSE(box.remove(8));
    EXPECT_EQ(box.push(_mailMsg(10, "c", "")), 8);
    EXPECT_TRUE(box.remove(7));
    EXPECT_TRUE(box.remove(8));
    EXPECT_TRUE(box.empty());
    EXPECT_EQ(box.push(_mailMsg(10, "d", "")), 1);
    EXPECT_EQ(box.size(), 1u);
}
