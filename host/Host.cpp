#include "Host.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "Channel.h"
#include "DemoApplication.h"
#include "DumpLine.h"
#include "EngineDumps.h"
#include "HostContext.h"
#include "RunInspector.h"
#include "ServiceDumps.h"
#include "ShareClient.h"
#include "TextEntry.h"
#include "app/AnimationTitlesScene.h"
#include "app/InitScene.h"
#include "app/MainScene.h"
#include "data/UserDataManager.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw/ImageWriter.h"
#include "engine/media/HttpClient.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/TextField.h"
#include "engine/video/RenderTexturePainter.h"
#include "engine/video/VideoSystem.h"
#include "play/PlayScene.h"

namespace {

using Kind = Script::Command::Kind;

// Frames are exactly this long, whatever interval the application asks for.
constexpr float kFrameSeconds = 1.0f / 60.0f;
// The touch a `down` holds; a `tap` meanwhile uses the other finger.
constexpr int kHeldTouchId = 0;
constexpr int kSecondTouchId = 1;

bool readScript(const std::string& path, std::string& text, std::string& error) {
    std::ostringstream buf;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read script '" + path + "': it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script '" + path + "'";
        return false;
    }
    buf << in.rdbuf();
    text = buf.str();
    return true;
}

// The data folder exists (made if need be) and takes a file: written,
// synced and removed again. Otherwise `why` says what is wrong. The probe is
// never followed through a symbolic link (nor is a link there removed).
bool usableDataFolder(const std::string& dir, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        why =
            std::filesystem::exists(dir, ec) ? "'" + dir + "' is not a folder" : "cannot make the folder '" + dir + "'";
        return false;
    }
    const std::filesystem::path probe = std::filesystem::path(dir) / ".runner-write-check";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ELOOP) {
        why = "'" + probe.string() + "' is a symbolic link; remove it";
        return false;
    }
    bool ok = fd >= 0 && ::write(fd, "ok", 2) == 2 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    std::filesystem::remove(probe, ec);
    if (!ok) why = "cannot write in the folder '" + dir + "'";
    return ok;
}

}  // namespace

Host::Host(AppFactory factory) : factory_(std::move(factory)) {
    RunInspector::addNodeFields(nodes_);
    addDemoNodeFields(nodes_);
    registerEngineDumps(*this, nodes_);
    registerServiceDumps(*this, bridge_);
}

Host::~Host() { shutDown(); }

const char* Host::defaultScript() { return "seconds 10\ndump scene\nquit\n"; }

void Host::registerDump(const std::string& name, bool takesArgument, DumpFn fn, const std::string& help) {
    dumpers_[name] = Dumper{takesArgument, std::move(fn), help};
}

std::string Host::helpText() const {
    std::string text = HostOptions::usage() + "\ndumps:\n";
    for (const auto& [name, d] : dumpers_) {
        std::string form = "  dump " + name + (d.takesArgument ? " ARG" : "");
        form.resize(std::max<size_t>(form.size() + 1, 22), ' ');
        text += form + d.help + "\n";
    }
    return text;
}

Script::DumpCatalog Host::dumpCatalog() const {
    Script::DumpCatalog catalog;
    for (const auto& [name, d] : dumpers_) catalog[name] = Script::DumpForm{d.takesArgument};
    return catalog;
}

int Host::main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    HostOptions options;
    std::string error;
    switch (HostOptions::parse(args, options, error)) {
        case HostOptions::Outcome::Help: out << helpText(); return 0;
        case HostOptions::Outcome::Error: err << "runner: " << error << "\n"; return 2;
        case HostOptions::Outcome::Run: break;
    }

    std::string text = defaultScript();
    std::string scriptName = "default script";
    // A script on standard input runs line by line as it arrives (a tester's
    // pipe); a file is checked whole before anything runs.
    const bool streamed = options.scriptPath == "-";
    if (streamed) {
        text.clear();
        scriptName = "<stdin>";
    } else if (!options.scriptPath.empty()) {
        scriptName = options.scriptPath == "-" ? "<stdin>" : options.scriptPath;
        if (!readScript(options.scriptPath, text, error)) {
            err << "runner: " << error << "\n";
            return 2;
        }
    }
    std::vector<Script::Command> commands;
    if (!Script::parse(text, dumpCatalog(), commands, error)) {
        err << "runner: " << scriptName << ", " << error << "\n";
        return 2;
    }

    std::error_code ec;
    if (!std::filesystem::is_directory(options.resourcesDir, ec)) {
        err << "runner: --resources: '" << options.resourcesDir << "' is not a folder\n";
        return 2;
    }

    // Before anything is written: a window run without a display stops here.
    if (!options.headless && !engine::WindowVideoSystem::displayAvailable(error)) {
        err << "runner: " << error << "; use --headless to run without a window\n";
        return 1;
    }
    if (!setUp(options, err)) return 2;
    startRunPending_ = options.startRun && !options.demo;
    loadingDone_ = false;
    // In a window the host's dialogs answer what the script's video, share
    // and exit commands answer headless.
    dialogs_.reset();
    bridge_.setDialogListener(nullptr);
    if (!options.headless) {
        dialogs_ = std::make_unique<HostDialogs>([this](HostDialogs::Kind kind, bool first) {
            switch (kind) {
                case HostDialogs::Kind::Video: bridge_.answerVideo(first ? 0 : 1); break;
                case HostDialogs::Kind::Share: bridge_.answerShare(first ? 200 : 0, 1); break;
                case HostDialogs::Kind::Exit: bridge_.answerExit(first); break;
            }
        });
        bridge_.setDialogListener(
            [this](bool video) { dialogs_->request(video ? HostDialogs::Kind::Video : HostDialogs::Kind::Exit); });
        ShareClient::getInstance()->setOpenListener([this] { dialogs_->request(HostDialogs::Kind::Share); });
    }
    if (!options.demo) bridge_.install(options.videoMethod);
    if (options.demo) app_ = std::make_unique<DemoApplication>();
    else if (factory_) app_.reset(factory_());
    if (!app_) {
        err << "runner: no application to run\n";
        return 1;
    }
    if (app_->run() != 0) {
        err << "runner: the application failed to launch\n";
        shutDown();
        return 1;
    }
    if (!options.headless) {
        window_ = WindowFrontEnd::open(error, dialogs_.get());
        if (!window_) {
            err << "runner: " << error << " (use --headless to run without a window)\n";
            shutDown();
            return 1;
        }
        // A window without a script is for playing: no default script.
        if (options.scriptPath.empty()) commands.clear();
    }
    if (streamed) {
        const Script::DumpCatalog catalog = dumpCatalog();
        Script::Parser parser(catalog);
        std::string line;
        while (!quitSeen_ && !exitRequested_ && !engine::Director::getInstance()->isEnded() &&
               std::getline(std::cin, line)) {
            std::optional<Script::Command> c;
            if (!parser.parseLine(line, c, error)) {
                err << "runner: " << scriptName << ", " << error << "\n";
                out.flush();
                shutDown();
                return 2;
            }
            if (c) play({*c}, out, err);
        }
    } else {
        play(commands, out, err);
    }
    out.flush();
    if (window_ && !quitSeen_) {
        engine::Director* director = engine::Director::getInstance();
        while (!exitRequested_ && !director->isEnded()) advanceFrames(1);
    }
    // A save that failed, or a profile the store could not give back, has
    // logged its own line; the status says so too.
    const int status = shutDown();
    return status == 2 ? 2 : status != 0 ? 1 : 0;
}

bool Host::setUp(const HostOptions& options, std::ostream& err) {
    std::string why;
    if (!usableDataFolder(options.dataDir, why)) {
        err << "runner: --data-dir: " << why << "\n";
        return false;
    }

    // A fresh engine and game for every run, also when an earlier run in
    // this process ended.
    context_.reset();
    context_ = std::make_unique<HostContext>();

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(options.resourcesDir);
    files->setWritablePath(options.dataDir);
    // A store the game could not read its profile from, or not save to, is
    // refused now, before the game runs and plays without saving.
    if (!engine::UserDefault::getInstance()->checkUsable(UserDataManager::kRecordKey, why)) {
        context_.reset();
        err << "runner: --data-dir: " << why << "\n";
        return false;
    }

    engine::Clock::useVirtual(options.clockEpoch);
    // Seeded from the clock, so a run repeats with the same --clock.
    auto seed = static_cast<uint64_t>(options.clockEpoch);
    engine::Random::seed(seed);
    srand48(static_cast<long>(seed));

    Channel::set(Channel::idForName(options.channel));
    heldTouchId_ = -1;
    heldTouch_ = {};
    quitSeen_ = false;
    exitRequested_ = false;
    painter_ = std::make_unique<engine::RenderTexturePainter>();
    return true;
}

void Host::advanceFrames(long long frames) {
    engine::Director* director = engine::Director::getInstance();
    for (long long i = 0; i < frames; ++i) {
        if (director->isEnded() || exitRequested_) return;
        if (window_ && !window_->beforeFrame(*app_)) {
            exitRequested_ = true;
            return;
        }
        if (director->isAnimating()) {
            director->mainLoop(kFrameSeconds);
            if (startRunPending_) startRunWhenLoaded();
        } else {
            // The frame loop is stopped (the app is in the background): the
            // game sees no frames, but the wall clock keeps going.
            engine::Clock::advance(kFrameSeconds);
        }
        if (window_) window_->afterFrame();
    }
}

void Host::startRunWhenLoaded() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    if (dynamic_cast<PlayScene*>(running)) {
        startRunPending_ = false;
        return;
    }
    // The run replaces the scene loading moved on to (the main scene past the
    // tutorial, the intro for a new player), or the loading scene itself one
    // frame after it ended when it stays.
    const bool afterLoading =
        dynamic_cast<MainScene*>(running) != nullptr || dynamic_cast<AnimationTitlesScene*>(running) != nullptr;
    auto* loading = dynamic_cast<InitScene*>(running);
    if (!afterLoading) {
        if (!loading || !loading->isLoaded()) return;
        if (!loadingDone_) {
            loadingDone_ = true;
            return;
        }
    }
    PlayScene* run = PlayScene::create();
    // A run that cannot be built has logged why; asking again every frame would not help.
    if (!run) startRunPending_ = false;
    else director->replaceScene(run);
}

void Host::play(const std::vector<Script::Command>& commands, std::ostream& out, std::ostream& err) {
    engine::Director* director = engine::Director::getInstance();
    for (const Script::Command& c : commands) {
        if (exitRequested_) return;
        if (director->isEnded()) {
            // The application closed itself (the game's exit ends the director).
            err << "runner: the application ended; script stopped before line " << c.line << "\n";
            return;
        }
        switch (c.kind) {
            case Kind::Frames: advanceFrames(c.frames); break;
            case Kind::Tap: {
                // The host's dialogs take the script's input as they take the window's.
                if (dialogs_ && dialogs_->tap({c.x, c.y})) break;
                int id = heldTouchId_ >= 0 ? kSecondTouchId : kHeldTouchId;
                director->queueTouchBegan(id, {c.x, c.y});
                director->queueTouchEnded(id, {c.x, c.y});
                break;
            }
            case Kind::Down:
                if (dialogs_ && dialogs_->touchBegan(heldTouch_)) break;
                heldTouchId_ = kHeldTouchId;
                director->queueTouchBegan(heldTouchId_, {c.x, c.y});
                break;
            case Kind::Move:
                if (dialogs_ && dialogs_->touchMoved(heldTouch_)) break;
                director->queueTouchMoved(heldTouchId_, {c.x, c.y});
                break;
            case Kind::Up:
                if (dialogs_ && dialogs_->touchEnded(heldTouch_, {c.x, c.y})) break;
                director->queueTouchEnded(heldTouchId_, {c.x, c.y});
                heldTouchId_ = -1;
                break;
            case Kind::Drag: drag(c); break;
            case Kind::Type:
                if (!engine::ui::TextField::getFocusedTextField())
                    err << "runner: line " << c.line << ": no text field has the keyboard; 'type' ignored\n";
                else if (window_) window_->pushText(c.argument);
                else TextEntry::type(c.argument);
                break;
            case Kind::Key: {
                engine::KeyCode key = engine::keyCodeFromName(c.name);
                if (key == engine::KeyCode::BACKSPACE) {
                    if (window_) window_->pushBackspace();
                    else TextEntry::backspace();
                    break;
                }
                if (dialogs_ && dialogs_->keyPressed(key)) break;
                director->queueKeyPressed(key);
                director->queueKeyReleased(key);
                break;
            }
            case Kind::Background: app_->applicationDidEnterBackground(); break;
            case Kind::Foreground: app_->applicationWillEnterForeground(); break;
            case Kind::ClockAdvance:
                // The clock stops at the latest time the profile holds rather than wrap its fields.
                if (engine::Clock::now() + c.seconds > HostOptions::kLatestEpoch) {
                    err << "runner: line " << c.line << ": 'clock +" << c.seconds
                        << "' would pass 2147483647, the latest time the profile holds; the clock is set to it\n";
                    engine::Clock::set(HostOptions::kLatestEpoch);
                } else {
                    engine::Clock::advance(c.seconds);
                }
                break;
            case Kind::Video:
                if (dialogs_) dialogs_->dismiss(HostDialogs::Kind::Video);
                bridge_.answerVideo(c.code);
                break;
            case Kind::Share:
                if (dialogs_) dialogs_->dismiss(HostDialogs::Kind::Share);
                bridge_.answerShare(c.code, c.platform);
                break;
            case Kind::Exit:
                if (dialogs_) dialogs_->dismiss(HostDialogs::Kind::Exit);
                bridge_.answerExit(c.yes);
                break;
            case Kind::ClockSet: engine::Clock::set(c.seconds); break;
            case Kind::Dump: {
                out << dumpLine(dumpers_.find(c.name)->second.fn, c.name, c.argument) << "\n";
                out.flush();
                break;
            }
            case Kind::Shot:
                if (!shot(c.argument))
                    err << "runner: line " << c.line << ": cannot write the shot '" << c.argument << "'\n";
                break;
            case Kind::Quit: quitSeen_ = true; return;
        }
    }
}

void Host::drag(const Script::Command& c) {
    engine::Director* director = engine::Director::getInstance();
    // As a held touch, which the host's dialogs take as they take the window's.
    // No touch is held (the script checks it), so the drag has the first finger.
    const bool toDialog = dialogs_ && dialogs_->touchBegan(heldTouch_);
    if (!toDialog) director->queueTouchBegan(kHeldTouchId, {c.x, c.y});
    for (long long k = 1; k <= c.frames; ++k) {
        if (director->isEnded()) return;
        engine::Vec2 at{c.x2, c.y2};
        if (k < c.frames) {
            // Each step from the start point, so that rounding does not add up.
            double t = static_cast<double>(k) / static_cast<double>(c.frames);
            at = {static_cast<float>(c.x + (c.x2 - c.x) * t), static_cast<float>(c.y + (c.y2 - c.y) * t)};
        }
        if (!toDialog) director->queueTouchMoved(kHeldTouchId, at);
        // The end goes through the one rule, as the `up` command's does.
        if (k == c.frames && !(dialogs_ && dialogs_->touchEnded(heldTouch_, at)))
            director->queueTouchEnded(kHeldTouchId, at);
        advanceFrames(1);
    }
}

bool Host::shot(const std::string& file) {
    engine::RenderList list = engine::visitRunningScene();
    if (dialogs_)
        if (engine::Node* dialog = dialogs_->overlay()) dialog->visit(list);
    if (!shotVideo_)
        shotVideo_ = std::make_unique<engine::OffscreenVideoSystem>(static_cast<int>(Script::kDesignWidth),
                                                                    static_cast<int>(Script::kDesignHeight));
    shotVideo_->drawFrame(list);
    const engine::Image* image = shotVideo_->lastFrame();
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(file, ec);
    return !ec && engine::ImageWriter::writePng(path.string(), image->width, image->height, image->rgba.data());
}

int Host::shutDown() {
    window_.reset();
    bridge_.setDialogListener(nullptr);
    if (context_) ShareClient::getInstance()->setOpenListener(nullptr);
    dialogs_.reset();
    shotVideo_.reset();
    if (!app_) {
        painter_.reset();
        context_.reset();
        return 0;
    }
    // Stopped first, while the scenes that requests may be holding are
    // still alive, and before anything resets the director: requests in
    // flight are abandoned and released, their callbacks never run.
    engine::HttpClient::destroyInstance();
    engine::Director* director = engine::Director::getInstance();
    if (!director->isEnded()) director->end();
    bridge_.uninstall();
    const int status = app_->applicationWillTerminate();
    app_.reset();
    painter_.reset();
    context_.reset();
    return status;
}
