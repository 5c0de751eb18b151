// The runner's command-line options.
//
//   runner [--headless] [--script FILE|-] [--data-dir DIR] [--resources DIR]
//          [--channel none|xiaomi|egame] [--clock EPOCH] [--demo] [--start-run] [--no-video-method]
//          [-h|--help]
//
// Every option also takes the form --name=VALUE. A repeated option keeps its
// last value. Parsing touches nothing on disk: the data folder is only made
// once the whole command line and script are known to be good.
#pragma once
#include <string>
#include <vector>

class HostOptions {
public:
    enum class Outcome { Run, Help, Error };

    // The virtual wall clock's start when --clock is not given: a fixed
    // Monday, 2015-06-01 00:00:00 UTC, so runs repeat exactly.
    static constexpr double kDefaultEpoch = 1433116800.0;
    // The latest wall-clock time the profile's int time fields hold: 2038-01-19 03:14:07 UTC.
    static constexpr double kLatestEpoch = 2147483647.0;

    bool headless = false;
    // Play the host's built-in demo application instead of the game.
    bool demo = false;
    // When loading ends, go straight into a run, whatever the guide step.
    bool startRun = false;
    // The host has its rewarded-video method (off: --no-video-method).
    bool videoMethod = true;
    // "" when no script was given, "-" for standard input.
    std::string scriptPath;
    std::string dataDir;
    std::string resourcesDir;
    std::string channel = "none";
    double clockEpoch = kDefaultEpoch;

    // Parses the arguments after the program name. On Error, `error` holds
    // one line naming the offending argument.
    static Outcome parse(const std::vector<std::string>& args, HostOptions& out, std::string& error);

    // The --help text (the commands; the host adds its dumps).
    static std::string usage();

    // The per-user data folder: $XDG_DATA_HOME/runner when that is set and
    // absolute, else $HOME/.local/share/runner, else "./runner-data".
    static std::string defaultDataDir(const char* xdgDataHome, const char* home);

    // The resource tree of the build this runner belongs to.
    static std::string defaultResourcesDir();
};
