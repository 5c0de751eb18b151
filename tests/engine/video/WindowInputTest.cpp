// The window's events as the game's input: mouse clicks mapped through the
// letterboxed (show-all) view land on the same design point at any window
// size, presses in the bars are ignored, a held touch always ends, and keys
// map to the game's key codes.
#include <SDL2/SDL.h>

#include <cstdio>

#include "engine/core/View.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSupport.h"
#include "engine/video/WindowInput.h"

namespace uitest {
namespace {

using engine::View;
using engine::WindowEvent;
using engine::WindowInput;
using engine::ui::Button;

SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

void queue(const WindowEvent& w) {
    auto* d = Director::getInstance();
    if (w.kind == WindowEvent::Kind::TouchBegan) d->queueTouchBegan(0, w.point);
    if (w.kind == WindowEvent::Kind::TouchEnded) d->queueTouchEnded(0, w.point);
}

// A 1280 x 720 show-all view in a frame of `frame` pixels, held past the frames' pool drains.
engine::RefPtr<View> letterboxed(const Size& frame) {
    engine::RefPtr<View> view(View::createWithRect("test", Rect(0, 0, 1280, 720)));
    view->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::SHOW_ALL);
    view->setFrameSize(frame);
    return view;
}

struct WindowCase {
    float width, height;
    int buttonX, buttonY;  // the button's centre in window pixels (y down)
};

class WindowInputTest : public UiTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowInputTest, ClickOnAButtonsCentrePressesItUnderLetterboxing) {
    const WindowCase& c = GetParam();
    engine::RefPtr<View> view = letterboxed(Size(c.width, c.height));
    // A 100 x 60 button centred on design (1000, 200).
    Button* b = Button::create();
    b->setScale9Enabled(true);
    b->setContentSize(Size(100, 60));
    b->setPosition(1000, 200);
    TouchRecorder rec;
    b->addTouchEventListener(rec.callback());
    scene->addChild(b);
    frame();

    WindowInput input;
    WindowEvent down = input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, c.buttonX, c.buttonY), *view);
    ASSERT_EQ(down.kind, WindowEvent::Kind::TouchBegan);
    EXPECT_NEAR(down.point.x, 1000, 2);
    EXPECT_NEAR(down.point.y, 200, 2);
    queue(down);
    queue(input.translate(mouseButton(SDL_MOUSEBUTTONUP, c.buttonX, c.buttonY), *view));
    frame();
    EXPECT_TRUE(rec.has("ended")) << "the click missed the button";
}

INSTANTIATE_TEST_SUITE_P(
    TwoWindowSizes, WindowInputTest,
    ::testing::Values(
        // 1000 x 1000: scale 0.78125, bars above and below (the design area is 1000 x 562.5 at y 218.75).
        WindowCase{1000, 1000, 781, 218 + 406},
        // 1920 x 800: scale 1.111, bars left and right (1422.2 wide at x 248.9).
        WindowCase{1920, 800, 249 + 1111, 800 - 222}));

TEST(WindowInput, PressInABarIsIgnoredAndAHeldTouchEndsOnTheEdge) {
    engine::RefPtr<View> view = letterboxed(Size(1000, 1000));
    WindowInput input;
    EXPECT_EQ(input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 100), *view).kind, WindowEvent::Kind::None);
    EXPECT_FALSE(input.isTouchHeld());
    ASSERT_EQ(input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 500), *view).kind, WindowEvent::Kind::TouchBegan);
    WindowEvent up = input.translate(mouseButton(SDL_MOUSEBUTTONUP, 500, 990), *view);
    EXPECT_EQ(up.kind, WindowEvent::Kind::TouchEnded);
    EXPECT_FLOAT_EQ(up.point.y, 0.f);  // clamped onto the design area's bottom edge
    EXPECT_FALSE(input.isTouchHeld());
    // Moves without a held touch are no input.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    EXPECT_EQ(input.translate(move, *view).kind, WindowEvent::Kind::None);
}

TEST(WindowInput, KeysMapToTheGamesKeyCodes) {
    engine::RefPtr<View> view = letterboxed(Size(1280, 720));
    WindowInput input;
    struct KeyCase {
        SDL_Keycode sym;
        engine::KeyCode code;
    };
    for (const KeyCase& k :
         {KeyCase{SDLK_ESCAPE, engine::KeyCode::BACK}, KeyCase{SDLK_k, engine::KeyCode::K},
          KeyCase{SDLK_s, engine::KeyCode::S}, KeyCase{SDLK_j, engine::KeyCode::J}, KeyCase{SDLK_i, engine::KeyCode::I},
          KeyCase{SDLK_o, engine::KeyCode::O}, KeyCase{SDLK_u, engine::KeyCode::U},
          KeyCase{SDLK_5, engine::KeyCode::DIGIT_5}, KeyCase{SDLK_RETURN, engine::KeyCode::ENTER},
          KeyCase{SDLK_BACKSPACE, engine::KeyCode::BACKSPACE}}) {
        WindowEvent e = input.translate(key(SDL_KEYDOWN, k.sym), *view);
        EXPECT_EQ(e.kind, WindowEvent::Kind::KeyPressed) << k.sym;
        EXPECT_EQ(e.key, k.code) << k.sym;
        EXPECT_EQ(input.translate(key(SDL_KEYUP, k.sym), *view).kind, WindowEvent::Kind::KeyReleased);
    }
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_k);
    repeat.key.repeat = 1;
    EXPECT_EQ(input.translate(repeat, *view).kind, WindowEvent::Kind::None) << "auto-repeat is not a new press";
    EXPECT_EQ(input.translate(key(SDL_KEYDOWN, SDLK_F5), *view).kind, WindowEvent::Kind::None);
}

TEST(WindowInput, TextInputCarriesItsUtf8) {
    engine::RefPtr<View> view = letterboxed(Size(1280, 720));
    WindowInput input;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "名字a");
    WindowEvent w = input.translate(e, *view);
    EXPECT_EQ(w.kind, WindowEvent::Kind::Text);
    EXPECT_EQ(w.text, "名字a");
    e.text.text[0] = '\0';
    EXPECT_EQ(input.translate(e, *view).kind, WindowEvent::Kind::None) << "nothing typed";
}

TEST(WindowInput, FocusAndCloseAreTheirOwnEvents) {
    engine::RefPtr<View> view = letterboxed(Size(1280, 720));
    WindowInput input;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(input.translate(e, *view).kind, WindowEvent::Kind::FocusLost);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    EXPECT_EQ(input.translate(e, *view).kind, WindowEvent::Kind::FocusGained);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_EQ(input.translate(e, *view).kind, WindowEvent::Kind::Close);
}

}  // namespace
}  // namespace uitest
