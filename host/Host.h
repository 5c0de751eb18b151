// The desktop host: boots an application headless and plays a script.
//
// Without --headless the game opens in a window (WindowFrontEnd.h) once it
// has launched: the script (if any) plays with frames paced to real time, and
// then the window plays on until it is closed; closing it is the host's exit
// request (the run ends as after `quit`). Headless runs never touch a display.
//
// `shot FILE.png` draws the running scene off-screen, by the same code as the
// window, into a 1280 x 720 PNG at FILE (relative to the working folder); a
// file that cannot be written is one line on the error stream. The game's
// own screenshots (render textures) are drawn by the same code, in either mode.
//
// The host app's side of the game's bridge is HostBridge.h: `video CODE`,
// `share CODE [P]` and `exit yes|no` answer from the host's own thread, and
// --no-video-method leaves the host without its rewarded-video method.
//
// A run goes: parse the options, read and check the whole script, and only
// then touch the disk (make the data folder), point the file utilities at the
// resource tree and the data folder, start the virtual wall clock at the
// chosen epoch, seed the random sources from it, set the channel, create the
// application and launch it, and play the commands. Every frame is exactly
// 1/60 s. Dumps print one JSON line each on the output stream (object keys
// sorted); everything else (logs, errors) goes to the error stream, so two
// runs of one script print the same output. `type` with no text field
// focused is not an error: it prints a line on the error stream and does
// nothing. At the end the HTTP client is stopped (requests still in flight
// are dropped unanswered) before the director ends.
//
// Exit status: 0 after the script (or `quit`, or the window's close); 2 for a
// bad command line or script, or a data folder that cannot be made, written
// or opened as a store (nothing has run and nothing is written); 1 when a
// window is asked for and there is no display (nothing is written either),
// when the application fails to launch or its data could not all be saved.
#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "HostBridge.h"
#include "HostDialogs.h"
#include "HostOptions.h"
#include "NodeInspector.h"
#include "Script.h"
#include "WindowFrontEnd.h"

namespace engine {
class Application;
class OffscreenVideoSystem;
class RenderTexturePainter;
}  // namespace engine

class HostContext;

class Host {
public:
    using AppFactory = std::function<engine::Application*()>;
    // Produces the JSON line of `dump NAME [ARGUMENT]`.
    using DumpFn = std::function<nlohmann::json(const std::string& argument)>;

    // The factory is called once, after the environment is set up; the host
    // owns (and deletes) the application it returns. With --demo the host
    // plays its built-in DemoApplication instead.
    explicit Host(AppFactory factory);
    ~Host();

    // Adds (or replaces) `dump NAME`; `help` is its line in --help. The
    // built-in dumpers are scene, tree, store KEY, sounds, analytics, share,
    // host, run and clock; register before `main`.
    void registerDump(const std::string& name, bool takesArgument, DumpFn fn, const std::string& help = "");
    // The --help text: the options and commands, then every registered dump.
    std::string helpText() const;
    Script::DumpCatalog dumpCatalog() const;

    // The whole program: `args` are the arguments after the program name.
    int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // The script run when --script is not given.
    static const char* defaultScript();

private:
    struct Dumper {
        bool takesArgument = false;
        DumpFn fn;
        std::string help;
    };

    bool setUp(const HostOptions& options, std::ostream& err);
    // Runs the commands up to the end or `quit`.
    void play(const std::vector<Script::Command>& commands, std::ostream& out, std::ostream& err);
    void advanceFrames(long long frames);
    // --start-run: on the main scene, or one frame after the loading scene
    // finished when it stays, replace the scene with a new run until one is
    // on screen.
    void startRunWhenLoaded();
    // Plays a `drag`: its own frames, one move with each.
    void drag(const Script::Command& c);
    // `shot FILE.png`: false when the file cannot be written.
    bool shot(const std::string& file);
    // Ends the run in order: HTTP, director, the application's own end (its
    // saves, registry and store), the application, then the contexts
    // (HostContext.h). Returns the exit status the application asked for.
    int shutDown();

    AppFactory factory_;
    std::map<std::string, Dumper> dumpers_;
    // What `dump tree` reads of each node: the engine's, the run's and the demo's node classes.
    NodeInspector nodes_;
    // Made by setUp, destroyed by shutDown: the application goes before the
    // contexts it runs on.
    std::unique_ptr<HostContext> context_;
    std::unique_ptr<engine::Application> app_;
    int heldTouchId_ = -1;
    HostDialogs::Touch heldTouch_;  // the script's held touch: the dialog's or the game's
    bool startRunPending_ = false;
    bool loadingDone_ = false;
    std::unique_ptr<WindowFrontEnd> window_;                   // without --headless
    std::unique_ptr<HostDialogs> dialogs_;                     // the host's dialogs, in a window only
    std::unique_ptr<engine::OffscreenVideoSystem> shotVideo_;  // made at the first `shot`
    std::unique_ptr<engine::RenderTexturePainter> painter_;    // the game's own screenshots
    bool quitSeen_ = false;
    bool exitRequested_ = false;  // the window was closed
    // The phone's host app: its thread, the exit confirmation and videos.
    HostBridge bridge_;
};
