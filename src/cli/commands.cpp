// Subcommands `play` and `sim` with their options.
#include "cli/commands.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "content/factory_layout.h"
#include "content/factory_scene.h"
#include "platform/build_version.h"
#include "platform/data_dir.h"
#include "platform/small_file.h"
#include "sim/balance_report.h"
#include "sim/game_session.h"
#include "sim/simulator.h"

#if defined(FW_HAS_DESKTOP)
#include "desktop/maker_panels.h"
#include "desktop/play.h"
#include "desktop/url_store_page.h"
#include "platform/file_app_shell.h"
#else
#include "core/game_manager.h"
#include "core/game_script.h"
#endif

namespace fw::cli {
namespace {

// Both subcommands start from this path; FW_ASSET_DIR is joined to it at compile time, so it does
// not depend on the working directory.
constexpr const char* kDefaultRemote = FW_ASSET_DIR "/config/remote.json";

// The initial values are what Play sees for options not given. For frames and seconds, -1 means no
// limit was set; the checks in Run refuse it on the command line, so it cannot be confused with a
// real value.
struct PlayArgs {
    int scene = 0;
    std::string dataDir;
    std::string remoteConfig = kDefaultRemote;
    std::string window = "540x960";
    int frames = -1;
    double seconds = -1.0;
    std::string screenshot;
    bool stats = false;
    bool capturePanel = false;
    std::string shadows = "auto";
    std::string input;
    int fps = 60;
    std::string safeArea;  // "T,R,B,L" drawable pixels the interface keeps clear of
};

struct SimArgs {
    double seconds = 60.0;
    double step = 1.0 / 60.0;
    // Wider than the 32-bit seed the simulator takes, so that Run can check the range before Sim
    // narrows it.
    long long seed = 1;
    std::string autoplay;  // empty: no autoplayer
    bool untilAllBought = false;
    double awayHours = 0.0;
    std::string input;
    std::string dataDir;
    std::string remoteConfig = kDefaultRemote;
    bool json = false;
    bool soundStats = false;
    std::string report;
    std::vector<std::string> compare;
};

// Used for play; Sim hands its folder on as given, even when it is empty.
std::filesystem::path DataDirOr(const std::string& given) {
    return given.empty() ? platform::DefaultDataDir() : std::filesystem::path(given);
}

// NaN passes every range check (each comparison is false), so it is refused on its own.
const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
        // When strtod reads nothing, end stays at the start and the text passes here, leaving it
        // to the option's own number conversion to refuse. "inf" and an overflowing "1e999" both
        // come out infinite and are refused.
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && !std::isfinite(v)) return "must be a finite number";
        return {};
    },
    "FINITE");

// The services read the remote file later and fall back to every default when it is unusable;
// a file named on the command line that is a FIFO, a device or huge is refused here instead,
// where the player sees why.
bool RemoteConfigUsable(const char* command, const std::string& path) {
    // The contents are read just to get the status and the reason, then dropped.
    std::string text;
    std::string why;
    const auto status = platform::ReadSmallFile(path, platform::kMaxRemoteConfigBytes, text, why);
    // A missing file counts as usable, so a path that does not exist is not an error here; other
    // failures end the command with exit code 2 in the callers.
    if (status == platform::SmallFileStatus::Ok || status == platform::SmallFileStatus::Missing)
        return true;
    std::fprintf(stderr, "fillworks: %s --remote-config %s: the file %s\n", command, path.c_str(),
                 why.c_str());
    return false;
}

// Four insets, "141,0,102,0": top, right, bottom, left.
[[maybe_unused]] bool ParseInsets(const std::string& text, ScreenInsets& out) {
    // No option given: out keeps the insets it came with.
    if (text.empty()) return true;
    // %n stores how many characters were read and does not count towards the 4. "141,0,102,0px"
    // still converts four numbers but consumes 11 of 13 characters, so the last line refuses it.
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%f,%f,%f,%f%n", &out.top, &out.right, &out.bottom, &out.left,
                    &consumed) != 4)
        return false;
    // Written as a negated range so that "nan", which %f accepts, fails as well. By now out is
    // already overwritten, so a caller must drop it when the result is false.
    for (float v : {out.top, out.right, out.bottom, out.left})
        if (!(v >= 0.0f && v <= 4096.0f)) return false;
    return consumed == static_cast<int>(text.size());
}

// Takes exactly WIDTHxHEIGHT with sides of 160 to 8192. As with the insets, the consumed length
// catches trailing text: "540x960" uses all 7 characters, "540x960x2" just 7 of 9. On failure w
// and h may hold partly read values.
bool ParseWindow(const std::string& text, int& w, int& h) {
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%dx%d%n", &w, &h, &consumed) != 2) return false;
    return consumed == static_cast<int>(text.size()) && w >= 160 && h >= 160 && w <= 8192 &&
           h <= 8192;
}

// After quitting: a save that did not reach the disk is said plainly, and the exit code says so.
int FinalSave(sim::GameSession& game, int code) {
    // Expects the session to have a preference store. The explicit Save comes first so that
    // IsSaving is asked about this last write and not an earlier one.
    platform::PreferenceStore& prefs = *game.host().prefs;
    prefs.Save();
    if (prefs.IsSaving()) return code;
    std::fprintf(stderr,
                 "fillworks play: your progress could not be saved (see the lines above)\n");
    // An exit code that already reports a failure is kept; only a 0 turns into 1.
    return code != 0 ? code : 1;
}

#if !defined(FW_HAS_DESKTOP)
// Without a window front end, play runs the game headless for a short while.
int PlayHeadless(const PlayArgs& args) {
    sim::SessionOptions options;
    options.dataDir = DataDirOr(args.dataDir);
    options.remoteConfig = args.remoteConfig;
    sim::GameSession game(options);
    // Leaves before Start and without FinalSave, so nothing is run or written when the save is in
    // use.
    if (game.host().prefsOutcome == platform::PreferenceOpenOutcome::InUse) return 1;
    game.Start(args.scene);
    // Without --frames this is 600 steps of 1/60 s, ten seconds of play.
    const int frames = args.frames > 0 ? args.frames : 600;
    for (int i = 0; i < frames; ++i) game.Step(1.0f / 60.0f);
    // Taken before Quit so that the figures come from the running scene; each is 0 if its object
    // does not exist.
    float balance = GameManager::Instance ? GameManager::Instance->coinCount : 0.0f;
    int level = GameScript::Instance ? GameScript::Instance->level : 0;
    game.Quit();
    std::printf(
        "fillworks: this build has no window; ran the game headless for %.1f s (scene %d): "
        "balance $%.0f, level %d. Save: %s\n",
        frames / 60.0, game.runtime().activeSceneIndex(), balance, level,
        (options.dataDir / "prefs.db").c_str());
    return FinalSave(game, 0);
}
#endif

// Exit code 2 stands for a bad option, 1 for a display, save or other run-time failure. The
// options and the display are checked before the session is built, so a refused command line never
// opens the save.
int Play(const PlayArgs& args) {
    if (!RemoteConfigUsable("play", args.remoteConfig)) return 2;
#if defined(FW_HAS_DESKTOP)
    desktop::PlayOptions options;
    if (!ParseWindow(args.window, options.width, options.height)) {
        std::fprintf(stderr, "fillworks play: --window takes WIDTHxHEIGHT, e.g. 540x960\n");
        return 2;
    }
    std::string why;
    if (!desktop::DisplayAvailable(why)) {
        std::fprintf(stderr, "fillworks play: %s; try `fillworks sim`\n", why.c_str());
        return 1;
    }
    // Declared at this level because options.input keeps a pointer to it, which must stay valid
    // until RunPlay returns.
    InputScript script;
    if (!args.input.empty()) {
        if (!InputScript::Load(args.input, script, why)) {
            std::fprintf(stderr, "fillworks play: --input %s: %s\n", args.input.c_str(),
                         why.c_str());
            return 2;
        }
        options.input = &script;
    }
    if (!ParseInsets(args.safeArea, options.safeInsets)) {
        std::fprintf(stderr, "fillworks play: --safe-area takes TOP,RIGHT,BOTTOM,LEFT pixels\n");
        return 2;
    }
    sim::SessionOptions session;
    session.dataDir = DataDirOr(args.dataDir);
    session.remoteConfig = args.remoteConfig;
    // A plain view of the shell that the service host owns. The session has to run the callback
    // below, which fills it, before the later lambdas copy or use it.
    platform::FileAppShell* shell = nullptr;
    // Captures session and shell by reference, so both must outlive the call. The shell is built
    // on the host's preferences and clock, which therefore have to exist when this runs.
    session.frontEndServices = [&](platform::ServiceHost& host) {
        host.store = std::make_unique<desktop::UrlStorePage>();
        auto made =
            std::make_unique<platform::FileAppShell>(session.dataDir, *host.prefs, *host.clock);
        shell = made.get();
        host.shell = std::move(made);
    };
    sim::GameSession game(session);
    options.scene = args.scene;
    options.dataDir = session.dataDir;
    options.remoteConfig = args.remoteConfig;
    options.frames = args.frames;
    options.seconds = args.seconds;
    options.screenshot = args.screenshot;
    options.stats = args.stats;
    options.fps = args.fps;
    options.capturePanel = args.capturePanel;
    // Run admits just "auto", "on" and "off", so the last branch means auto.
    options.shadows = args.shadows == "on"    ? desktop::PlayOptions::Shadows::On
                      : args.shadows == "off" ? desktop::PlayOptions::Shadows::Off
                                              : desktop::PlayOptions::Shadows::Auto;
    if (game.host().prefsOutcome == platform::PreferenceOpenOutcome::InUse) return 1;
    game.Start(args.scene);
    // Optional so that a restart can destroy the panels and build them again. drawPanels refers to
    // the optional itself and so draws whichever panels are current.
    std::optional<desktop::MakerPanels> panels;
    panels.emplace(game.runtime(), options.capturePanel);
    options.drawPanels = [&panels] { panels->Draw(); };
    // Copies the pointer as it is now, so the same shell has to stay alive across restarts.
    options.fileDropped = [shell](const std::filesystem::path& path) { shell->FileDropped(path); };
    std::optional<platform::PreferenceEntries> imported;
    // Asking also takes: a waiting import moves from the shell into imported. The restart lambda
    // dereferences imported unchecked, so it may run only after this returned true and before it
    // is asked again.
    options.restartPending = [&] { return (imported = shell->TakeImport()).has_value(); };
    // The panels were built on the current runtime, so they go before the session restarts and
    // come back on the runtime it has afterwards. Returning that runtime lets the play loop carry
    // on with it.
    options.restart = [&]() -> Runtime& {
        panels.reset();
        game.Restart(*imported, args.scene);
        shell->NoteImported();
        panels.emplace(game.runtime(), options.capturePanel);
        return game.runtime();
    };
    int code = desktop::RunPlay(game.runtime(), options);
    game.Quit();
    return FinalSave(game, code);
#else
    // The size is not used without a window; it is parsed so that a malformed --window gives the
    // same message and exit code in both builds.
    int w = 0, h = 0;
    if (!ParseWindow(args.window, w, h)) {
        std::fprintf(stderr, "fillworks play: --window takes WIDTHxHEIGHT, e.g. 540x960\n");
        return 2;
    }
    return PlayHeadless(args);
#endif
}

// Replaces an existing file. If the path cannot be opened, the stream is already in a failed
// state, the output does nothing and the result is false.
bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Exit code 2 means an unusable input file, 1 a save or report that failed. The runs come first,
// then the printed result, the HTML report and last the check of the saves.
int Sim(const SimArgs& args) {
    if (!RemoteConfigUsable("sim", args.remoteConfig)) return 2;
    sim::SimOptions options;
    options.seconds = args.seconds;
    options.step = static_cast<float>(args.step);
    // Loses nothing, as Run limits the seed to 0..4294967295.
    options.seed = static_cast<std::uint32_t>(args.seed);
    // No --autoplay means no autoplayer. A given name is unwrapped without a test of its own, here
    // and for --compare, because Run has checked it against the profile names.
    options.autoplay =
        args.autoplay.empty() ? sim::Profile::Off : sim::ParseProfile(args.autoplay).value();
    options.untilAllBought = args.untilAllBought;
    options.awayHours = args.awayHours;
    if (!args.input.empty()) {
        std::string error;
        if (!InputScript::Load(args.input, options.input, error)) {
            std::fprintf(stderr, "fillworks: sim --input %s: %s\n", args.input.c_str(),
                         error.c_str());
            return 2;
        }
    }
    options.dataDir = args.dataDir;
    options.remoteConfig = args.remoteConfig;
    // Shown just for runs of more than 5 simulated seconds and when stderr is a terminal, so
    // redirected output stays free of it.
    options.progress = args.seconds > 5.0 && isatty(STDERR_FILENO);
    options.soundStats = args.soundStats;
    // Compared profiles each start from a fresh save, on the same seed and clock.
    std::vector<sim::Profile> profiles;
    for (const std::string& name : args.compare) profiles.push_back(*sim::ParseProfile(name));
    // A plain run becomes a list of one, so the same loop serves both cases. When --compare is
    // given, its names replace the --autoplay choice.
    if (profiles.empty()) profiles.push_back(options.autoplay);
    std::vector<sim::SimReport> reports;
    for (sim::Profile profile : profiles) {
        options.autoplay = profile;
        if (options.progress && profiles.size() > 1)
            std::fprintf(stderr, "%s\n", sim::ProfileName(profile));
        reports.push_back(sim::RunSimulation(options));
        // Goes to stderr so that stdout holds nothing but the report, which matters to whoever
        // parses --json.
        if (args.soundStats)
            std::fprintf(stderr, "%s", sim::SoundWindowsText(reports.back().sounds).c_str());
        // Ends the whole command at once; reports already finished in a comparison are not printed
        // either.
        if (reports.back().saveInUse) return 1;
    }
    if (args.json) {
        // The shape depends on the count: one report is printed bare, while two or three are
        // wrapped in an array, joined by a comma and a newline.
        if (reports.size() == 1) {
            std::printf("%s\n", sim::ReportJson(reports[0]).c_str());
        } else {
            std::string all = "[";
            for (size_t i = 0; i < reports.size(); ++i)
                all += (i ? ",\n" : "") + sim::ReportJson(reports[i]);
            std::printf("%s]\n", all.c_str());
        }
    } else {
        for (const sim::SimReport& r : reports) {
            if (reports.size() > 1) std::printf("%s: ", r.profile.c_str());
            std::printf("%s", sim::ReportSummary(r).c_str());
        }
    }
    // Comes after the printing, so a path that cannot be written costs the page but not the
    // results on stdout.
    if (!args.report.empty() && !WriteFile(args.report, sim::BalanceReportHtml(reports))) {
        std::fprintf(stderr, "fillworks: sim --report %s: cannot write the file\n",
                     args.report.c_str());
        return 1;
    }
    // Checked last so that the results are still delivered; one failed save among several runs is
    // enough for exit code 1.
    const bool saveFailed = std::any_of(reports.begin(), reports.end(),
                                        [](const sim::SimReport& r) { return r.saveFailed; });
    if (saveFailed) {
        std::fprintf(stderr,
                     "fillworks sim: the final save failed; the progress in this report was not "
                     "kept\n");
        return 1;
    }
    return 0;
}

}  // namespace

// The options write straight into the local play and sim structs during parse, and the chosen
// command then reads them. Range, format and name checks attached here are what Play and Sim rely
// on when they cast or unwrap values.
int Run(int argc, char** argv) {
    CLI::App app{"Fillworks: an idle factory game"};
    app.set_version_flag("--version", "fillworks " + std::string(platform::BuildVersion()));
    // Exactly one subcommand has to be named, which is why the dispatch at the end can treat "not
    // play" as sim.
    app.require_subcommand(1);

    PlayArgs play;
    CLI::App* playCmd = app.add_subcommand("play", "Start the game");
    // CLI::Range includes both ends, so kFactoryScenes itself is a valid index.
    playCmd->add_option("--scene", play.scene, "Build index of the first scene")
        ->check(CLI::Range(0, content::kFactoryScenes));
    playCmd->add_option("--data-dir", play.dataDir, "Folder of the save, log and reports");
    playCmd->add_option("--remote-config", play.remoteConfig, "Remote tuning values (JSON)");
    playCmd->add_option("--window", play.window, "Window size WIDTHxHEIGHT");
    // Refuses 0 as well as negative numbers, which keeps the unset value -1 out of reach.
    playCmd->add_option("--frames", play.frames, "Quit after this many frames")
        ->check(CLI::PositiveNumber);
    playCmd->add_option("--seconds", play.seconds, "Quit after this many seconds")
        ->check(kFinite)
        ->check(CLI::PositiveNumber);
    playCmd->add_option("--screenshot", play.screenshot, "Write a PNG of the last frame");
    playCmd->add_flag("--stats", play.stats, "Print frame-time percentiles at exit");
    playCmd->add_flag("--capture-panel", play.capturePanel, "Open the capture panel");
    playCmd->add_option("--input", play.input, "Input script: timed taps and keys");
    playCmd->add_option("--fps", play.fps, "Frame cap per second (0: none)")
        ->check(CLI::Range(0, 1000));
    playCmd->add_option("--safe-area", play.safeArea,
                        "Screen edges the interface keeps clear of, TOP,RIGHT,BOTTOM,LEFT pixels "
                        "(as a notched phone's)");
    playCmd
        ->add_option("--shadows", play.shadows,
                     "Shadow pass: on, off, or auto (off on a software renderer)")
        ->check(CLI::IsMember({"auto", "on", "off"}));

    SimArgs sim;
    CLI::App* simCmd = app.add_subcommand("sim", "Run the game headless at a fixed step");
    // Shared by --autoplay and --compare; a name missing from this list never reaches
    // ParseProfile.
    const std::vector<std::string> profiles = sim::PlayingProfileNames();
    simCmd
        ->add_option("--seconds", sim.seconds,
                     "Seconds to simulate on the player's clock (real time; game time runs "
                     "faster under speed upgrades and boosts)")
        ->check(kFinite)
        ->check(CLI::Range(0.0, 1.0e7));
    simCmd->add_option("--step", sim.step, "Fixed frame step in seconds (at most 1/3)")
        ->check(kFinite)
        ->check(CLI::Range(1.0e-4, 1.0 / 3.0));
    // The LL suffixes make the check work in long long. Its upper end is the largest 32-bit
    // unsigned value, so a larger seed is refused instead of wrapping round.
    simCmd->add_option("--seed", sim.seed, "Seed of every random choice")
        ->check(CLI::Range(0LL, 4294967295LL));
    // Three cases: left out, the string stays empty and nobody plays; given bare, expected(0, 1)
    // allows it and the default string supplies the greedy profile; given with a name, that
    // profile plays.
    simCmd
        ->add_option("--autoplay", sim.autoplay,
                     "Let a player shop each second: greedy (the default: watches every video, "
                     "buys the cheapest affordable), no-ads, or casual (10 minutes three times a "
                     "day, takes the offline offer)")
        ->expected(0, 1)
        ->default_str(sim::ProfileName(sim::Profile::Greedy))
        ->check(CLI::IsMember(profiles));
    simCmd->add_flag("--until-all-bought", sim.untilAllBought,
                     "Stop once nothing is left to buy in any factory");
    simCmd
        ->add_option("--away", sim.awayHours,
                     "Move the clock this many hours forward first, as if the app had been "
                     "closed that long")
        ->check(kFinite)
        ->check(CLI::Range(0.0, 1.0e5));
    simCmd->add_option("--data-dir", sim.dataDir, "Use and keep the save in this folder");
    simCmd->add_option("--remote-config", sim.remoteConfig, "Remote tuning values (JSON)");
    simCmd->add_option("--input", sim.input, "Input script: timed touches, pointer and keys");
    simCmd->add_flag("--json", sim.json, "Print the report as JSON");
    simCmd->add_flag("--sound-stats", sim.soundStats,
                     "Print sound starts per second of the first and last minute on stderr");
    simCmd->add_option("--report", sim.report,
                       "Write a balance report (one HTML page with its charts) to this file");
    // The comma delimiter lets "--compare a,b" count as two values; a single name is refused. A
    // kept save folder is excluded because it would carry one run's progress into the next. The
    // exclusion looks the option up by name, so --data-dir must be added before this.
    simCmd
        ->add_option("--compare", sim.compare,
                     "Run two or three profiles from fresh saves, side by side in the report")
        ->delimiter(',')
        ->expected(2, 3)
        ->check(CLI::IsMember(profiles))
        ->excludes("--data-dir");

    // Help and version requests arrive as exceptions derived from ParseError. Their handlers have
    // to stand before the general one, or asking for help would print an error and return 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::printf("%s\n", app.version().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "fillworks: %s\nRun `fillworks --help` for the options.\n", e.what());
        return 2;
    }
    // A separate try, so that errors from running the game are not reported as wrong options. Just
    // layout errors are turned into a message here; other exceptions pass through to the caller.
    try {
        if (playCmd->parsed()) return Play(play);
        return Sim(sim);
    } catch (const content::LayoutError& e) {
        // A broken factory file stops the game before the scene is half built.
        std::fprintf(stderr, "fillworks: %s\n", e.what());
        return 1;
    }
}

}  // namespace fw::cli
