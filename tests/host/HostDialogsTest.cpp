// The host's dialogs in a window: a request shows one panel at a time, its
// buttons give the script's answers (left: watched, shared, leave; right:
// not, failed, stay), the back key answers as the right button, a touch
// elsewhere is taken and answers nothing, the script's own answer dismisses
// the dialog of its kind, and the window and the script give it the same input.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "HostDialogs.h"
#include "engine/core/Director.h"
#include "engine/video/VideoSystem.h"

namespace {

using Kind = HostDialogs::Kind;

engine::Vec2 centre(const engine::Rect& r) {
    return engine::Vec2(r.origin.x + r.size.width / 2.f, r.origin.y + r.size.height / 2.f);
}

class HostDialogsTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::getInstance()->reset(); }
    std::vector<std::pair<Kind, bool>> answers_;
    HostDialogs dialogs_{[this](Kind kind, bool first) { answers_.emplace_back(kind, first); }};
};

TEST_F(HostDialogsTest, EachKindsButtonsGiveTheirAnswers) {
    for (Kind kind : {Kind::Video, Kind::Share, Kind::Exit})
        for (bool first : {true, false}) {
            answers_.clear();
            dialogs_.request(kind);
            ASSERT_TRUE(dialogs_.isShowing());
            ASSERT_NE(dialogs_.overlay(), nullptr);
            EXPECT_TRUE(dialogs_.tap(engine::Vec2(100.f, 100.f))) << "taken, though on no button";
            EXPECT_TRUE(answers_.empty());
            dialogs_.tap(centre(first ? HostDialogs::firstButton() : HostDialogs::secondButton()));
            ASSERT_EQ(answers_.size(), 1u);
            EXPECT_EQ(answers_[0], std::make_pair(kind, first));
            EXPECT_FALSE(dialogs_.isShowing());
            EXPECT_EQ(dialogs_.overlay(), nullptr);
        }
}

TEST_F(HostDialogsTest, OneAtATimeTheBackKeyAndTheScriptsAnswer) {
    EXPECT_FALSE(dialogs_.tap(centre(HostDialogs::firstButton()))) << "no dialog: the game's touch";
    EXPECT_FALSE(dialogs_.keyPressed(engine::KeyCode::BACK));
    dialogs_.request(Kind::Video);
    dialogs_.request(Kind::Video);
    dialogs_.request(Kind::Exit);
    EXPECT_EQ(dialogs_.showing(), Kind::Video);
    EXPECT_TRUE(dialogs_.keyPressed(engine::KeyCode::BACK));
    EXPECT_EQ(answers_, (std::vector<std::pair<Kind, bool>>{{Kind::Video, false}}));
    EXPECT_EQ(dialogs_.showing(), Kind::Exit) << "the exit confirmation waited behind the video";
    dialogs_.dismiss(Kind::Exit);  // the script answered it
    EXPECT_FALSE(dialogs_.isShowing());
    EXPECT_EQ(answers_.size(), 1u);
}

// The one rule the window and the script follow: a touch is whoever's had
// the screen when it began, the keys are a showing dialog's.
struct TouchCase {
    const char* what;
    bool showingAtBegin;
    bool showingAtEnd;   // the dialog opened, or was answered by the script, meanwhile
    bool dialogTakesIt;  // its moves and its end
    bool answersAtEnd;   // ends on the left button
};

void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.what; }

class HostDialogsTouchTest : public HostDialogsTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(HostDialogsTouchTest, ATouchIsWhoeverHadTheScreenAsItBegan) {
    const TouchCase& c = GetParam();
    if (c.showingAtBegin) dialogs_.request(Kind::Exit);
    HostDialogs::Touch touch;
    EXPECT_EQ(dialogs_.touchBegan(touch), c.dialogTakesIt);
    if (c.showingAtEnd && !c.showingAtBegin) dialogs_.request(Kind::Exit);
    if (!c.showingAtEnd && c.showingAtBegin) dialogs_.dismiss(Kind::Exit);
    EXPECT_EQ(dialogs_.touchMoved(touch), c.dialogTakesIt);
    EXPECT_EQ(dialogs_.touchEnded(touch, centre(HostDialogs::firstButton())), c.dialogTakesIt);
    EXPECT_EQ(answers_.size(), c.answersAtEnd ? 1u : 0u);
    EXPECT_EQ(dialogs_.isShowing(), c.showingAtEnd && !c.answersAtEnd);
    EXPECT_FALSE(dialogs_.touchMoved(touch)) << "ended: no touch is held";
}

INSTANTIATE_TEST_SUITE_P(Owners, HostDialogsTouchTest,
                         ::testing::Values(TouchCase{"no dialog", false, false, false, false},
                                           TouchCase{"on a dialog", true, true, true, true},
                                           TouchCase{"began in the game, a dialog opened", false, true, false, false},
                                           TouchCase{"began on a dialog the script answered", true, false, true,
                                                     false}),
                         [](const ::testing::TestParamInfo<TouchCase>& test) {
                             std::string name;
                             for (const char* p = test.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST_F(HostDialogsTest, TheKeysAndTypedTextAreAShowingDialogsAndBackAnswersNo) {
    EXPECT_FALSE(dialogs_.keyPressed(engine::KeyCode::MENU));
    EXPECT_FALSE(dialogs_.keyboard());
    dialogs_.request(Kind::Share);
    EXPECT_TRUE(dialogs_.keyPressed(engine::KeyCode::MENU));
    EXPECT_TRUE(dialogs_.keyboard());
    EXPECT_TRUE(answers_.empty()) << "only the back key answers";
    EXPECT_TRUE(dialogs_.keyPressed(engine::KeyCode::BACK));
    EXPECT_EQ(answers_, (std::vector<std::pair<Kind, bool>>{{Kind::Share, false}}));
    EXPECT_FALSE(dialogs_.keyboard());
}

// The panel as the window draws it above the frame: the buttons' colours
// where the buttons are (design y up, the picture's rows down).
TEST_F(HostDialogsTest, ThePanelDrawsItsButtonsWhereTheyTakeTouches) {
    dialogs_.request(Kind::Exit);
    engine::RenderList list;
    dialogs_.overlay()->visit(list);
    engine::OffscreenVideoSystem video(1280, 720);
    video.drawFrame(list);
    engine::Image frame = *video.lastFrame();
    auto at = [&](const engine::Rect& r) {
        const uint8_t* p = frame.pixel(static_cast<int>(r.origin.x) + 4, 720 - static_cast<int>(r.origin.y) - 5);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(HostDialogs::firstButton()), (std::vector<int>{60, 150, 80}));
    EXPECT_EQ(at(HostDialogs::secondButton()), (std::vector<int>{150, 70, 60}));
}

}  // namespace
