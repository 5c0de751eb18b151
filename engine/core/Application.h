// The application base class: the game derives from it and the host drives it.
//
// The host creates the one application object, calls initGLContextAttrs (the
// game records its drawing-context wishes with setGLContextAttrs before any
// view exists), then applicationDidFinishLaunching (false aborts the start),
// and calls the background / foreground hooks when the app is hidden or
// shown again. At the end, once the frame loop has stopped, the host calls
// applicationWillTerminate, then deletes the application.
#pragma once

namespace engine {

// What the game asks of the drawing context (recorded; headless draws nothing).
struct ContextAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    bool operator==(const ContextAttributes&) const = default;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application object (nullptr when none exists).
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The application's last word: saves and tears down what it owns, in its
    // own order. Returns the exit status it asks for: 1 when something could
    // not be saved, 2 when the saved data could not be read (nothing ran).
    virtual int applicationWillTerminate() { return 0; }

    static void setGLContextAttrs(const ContextAttributes& attributes);
    static ContextAttributes getGLContextAttrs();

    // initGLContextAttrs, then applicationDidFinishLaunching; 0 on success,
    // 1 when the launch hook returned false.
    int run();

private:
    static Application* instance_;
};

}  // namespace engine
