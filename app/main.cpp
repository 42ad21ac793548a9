// mappora: the desktop game. Also renders screenshots offscreen and runs automation
// scripts, headless or in the window, for tests and support.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DesktopServices.h"
#include "GameComponents.h"
#include "facts/LocalNotifications.h"
#include "services/AnalyticsManager.h"
#include "services/Localization.h"
#include "state/Vars.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#if !MAPPORA_HEADLESS_ONLY
#include "engine/backend/sdl/SdlBackend.h"
#endif
#include "engine/input/ScriptRunner.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Layout.h"
#include "flow/CanvasMainInstant.h"
#include "flow/RequiredContent.h"
#include "services/AppUpdater.h"
#include "services/ConsentService.h"
#include "services/DamagedSaveNotice.h"
#include "services/StoreUpdateService.h"
#include "services/SimulatedAdNetwork.h"

namespace {

const char* kUsage =
    "mappora " MAPPORA_VERSION ": a geography quiz game\n"
    "usage: mappora [options]\n"
    "  --data-dir DIR         keep saved games and written files in DIR\n"
    "  --data DIR             read the game's content from DIR instead of the installed folder;\n"
    "                         give it again to search several folders in order\n"
    "  --layout NAME          open data/layouts/NAME.json instead of the game (scenes/main)\n"
    "  --screenshot FILE      render offscreen, write FILE (PNG) after --frames frames, exit\n"
    "  --frames N             frames before the screenshot (default 60); without\n"
    "                         --screenshot: quit after N frames (start-up timing)\n"
    "  --script FILE          run an automation script (see README) and exit\n"
    "  --headless             no window: with --script only\n"
    "  --audio-out FILE       with --script (offscreen): play the sound into FILE (raw 32-bit\n"
    "                         float stereo, 44100 Hz) through SDL's disk driver, in step with the script\n"
    "  --software             use the software renderer\n"
    "  --seed N               fixed seed for the random source\n"
    "  --level MODE N         start level N of MODE (Title_Logo, Category_Title, Logo_Country,\n"
    "                         Logo_Title, Birth_2Correct, Logo_Letters) at once in the one-level\n"
    "                         scene (development; it is the layout unless --layout is given)\n"
    "  --consent-form         the simulated consent service asks for its form at the opening\n"
    "  --store ANSWER         what the simulated store answers the update check: none (default),\n"
    "                         offer, fail, null (no data) or silent (never answers)\n"
    "  --signin-fails         the simulated game service refuses the sign-in\n"
    "  --verbose              print information lines of the log too\n"
    "  --log-analytics        write the analytics events to the log (they never leave the device)\n"
    "  --version              print the version and exit\n"
    "  --help                 this text\n";

struct Options {
    std::string dataDir, layout = "scenes/main", screenshot, script, audioOut;
    std::vector<std::filesystem::path> content;  // --data folders; empty: the built-in ones
    bool layoutGiven = false;
    bool consentForm = false;
    SimulatedStore::Mode store = SimulatedStore::Mode::NoUpdate;
    bool signinFails = false;
    int frames = 60;
    bool framesGiven = false;
    bool logAnalytics = false;
    bool headless = false, software = false, verbose = false;
    long long seed = -1;
    std::optional<CanvasMainInstant::DirectLevel> level;
};

int Usage(const std::string& problem) {
    std::cerr << "mappora: " << problem << "\n" << kUsage;
    return 2;
}

// A whole number from `min` to `max`, digits only (no sign, blanks or wrap-around).
bool ParseWhole(const char* s, long long min, long long max, long long& out) {
    if (!*s || std::strspn(s, "0123456789") != std::strlen(s)) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(s, &end, 10);
    return errno == 0 && *end == '\0' && out >= min && out <= max;
}

constexpr long long kMaxLevel = 100000;  // far beyond any mode's levels, far from overflowing the counter

// Returns an exit code when the run should stop here.
int Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--version") {
            std::cout << "mappora " MAPPORA_VERSION "\n";
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--consent-form") {
            o.consentForm = true;
        } else if (a == "--log-analytics") {
            o.logAnalytics = true;
        } else if (a == "--store") {
            const char* v = value(a.c_str());
            const auto mode = v ? SimulatedStore::ParseMode(v) : std::nullopt;
            if (!mode) return Usage("--store takes none, offer, fail, null or silent");
            o.store = *mode;
        } else if (a == "--signin-fails") {
            o.signinFails = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--data") {
            const char* v = value(a.c_str());
            if (!v || !*v) return Usage("--data needs a folder");
            std::error_code ec;
            if (!std::filesystem::is_directory(v, ec))
                return Usage(std::string("--data: no folder '") + v + "'");
            o.content.emplace_back(v);
        } else if (a == "--level") {
            if (i + 2 >= argc) return Usage("--level needs a mode and a level number");
            auto mode = LevelTypeFromName(argv[i + 1]);
            long long n = 0;
            if (!mode) return Usage(std::string("unknown mode '") + argv[i + 1] + "'");
            if (!ParseWhole(argv[i + 2], 1, kMaxLevel, n))
                return Usage(std::string("--level needs a level number from 1 to ") + std::to_string(kMaxLevel) +
                             ", not '" + argv[i + 2] + "'");
            o.level = CanvasMainInstant::DirectLevel{*mode, static_cast<int>(n)};
            i += 2;
        } else if (a == "--data-dir" || a == "--layout" || a == "--screenshot" || a == "--script" || a == "--frames" ||
                   a == "--seed" || a == "--audio-out") {
            const char* v = value(a.c_str());
            if (!v) return Usage(a + " needs a value");
            // An empty folder name would quietly fall back to the player's real saves.
            if (!*v && a != "--frames" && a != "--seed") return Usage(a + " needs a value, not an empty one");
            long long n = 0;
            const long long max = a == "--seed" ? std::numeric_limits<std::uint32_t>::max()
                                                : std::numeric_limits<int>::max();
            if (a == "--data-dir") o.dataDir = v;
            else if (a == "--layout") {
                o.layout = v;
                o.layoutGiven = true;
            }
            else if (a == "--screenshot") o.screenshot = v;
            else if (a == "--script") o.script = v;
            else if (a == "--audio-out") o.audioOut = v;
            else if (!ParseWhole(v, 0, max, n))
                return Usage(a + " needs a whole number from 0 to " + std::to_string(max) + ", not '" + v + "'");
            else if (a == "--frames") {
                o.frames = static_cast<int>(n);
                o.framesGiven = true;
            }
            else o.seed = n;
        } else {
            return Usage("unknown option '" + a + "'");
        }
    }
    if (o.headless && o.script.empty()) return Usage("--headless goes with --script");
    if (!o.audioOut.empty() && (o.script.empty() || o.headless))
        return Usage("--audio-out goes with --script, without --headless");
    if (o.level && !o.layoutGiven) o.layout = "scenes/instant";
    if (!o.screenshot.empty() && !o.script.empty()) return Usage("--screenshot and --script do not go together");
    if (!engine::Resources::IsSafeName(o.layout)) return Usage("bad layout name '" + o.layout + "'");
    if (!o.script.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(o.script, ec) || !std::ifstream(o.script))
            return Usage("cannot read the script '" + o.script + "' (not a readable file)");
    }
    return -1;
}

}  // namespace

#if !MAPPORA_HEADLESS_ONLY
namespace {
// The desktop window's size is remembered between runs in a small file of its own beside
// the saves ("WIDTH HEIGHT"), so a bad file costs nothing but the default size.
constexpr const char* kWindowFile = "window.txt";

void LoadWindowSize(engine::SdlBackend::Options& so) {
    std::ifstream in(engine::DataFolder::Path() / kWindowFile);
    int w = 0, h = 0;
    if (in >> w >> h && w >= 200 && h >= 200 && w <= 8192 && h <= 8192) {
        so.width = w;
        so.height = h;
    }
}

void SaveWindowSize(const engine::SdlBackend& sdl) {
    int w = 0, h = 0;
    sdl.WindowSize(w, h);
    if (w < 200 || h < 200) return;
    const auto path = engine::DataFolder::Path() / kWindowFile;
    auto temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!(out << w << " " << h << "\n")) return;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
}
}  // namespace
#endif

namespace {
// Beside a binary in the build tree the build writes the build's data folders into this file,
// one a line; an installed tree never has it, so an installed game reads only its own data.
constexpr const char* kBuildTreeFile = "mappora-build-data.txt";

// Where the content is when no --data is given: the build tree's folders for a binary run from
// the build tree, else the data folder installed beside the binary's folder (../share/mappora),
// so a staged, moved or unpacked installation runs as it is. Empty, with `problem`, when neither.
std::vector<std::filesystem::path> InstalledContent(std::string& problem) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        problem = "cannot tell where the program is (/proc/self/exe: " + ec.message() + "); give --data DIR";
        return {};
    }
    const auto dir = exe.parent_path();
    if (std::ifstream marker(dir / kBuildTreeFile); marker) {
        std::vector<std::filesystem::path> folders;
        for (std::string line; std::getline(marker, line);)
            if (!line.empty()) folders.emplace_back(line);
        return folders;
    }
    const auto installed = (dir / MAPPORA_DATA_FROM_BINARY).lexically_normal();
    if (!std::filesystem::is_directory(installed, ec)) {
        problem = "no game data in " + installed.string() + "; give --data DIR";
        return {};
    }
    return {installed};
}

// Milliseconds since the program started, for the start-up report in the log.
double Elapsed() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

int main(int argc, char** argv) {
    Elapsed();
    // Past a file size limit (ulimit -f) a write fails with EFBIG, reported as a full disk is,
    // instead of the signal ending the game in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    Options opt;
    if (int code = Parse(argc, argv, opt); code >= 0) return code;
    engine::Log::SetMinimumLevel(opt.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    engine::Log::Info("mappora " MAPPORA_VERSION);
    if (!opt.dataDir.empty()) engine::DataFolder::SetOverride(opt.dataDir);
    if (opt.seed >= 0) engine::Random::Seed(static_cast<std::uint32_t>(opt.seed));

    // The window's class is the desktop entry's name, so docks and task switchers match them.
    setenv("SDL_VIDEO_X11_WMCLASS", MAPPORA_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", MAPPORA_APP_ID, 0);
    const bool offscreen = !opt.screenshot.empty() || (!opt.script.empty() && !opt.headless);
    if (offscreen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);

    std::unique_ptr<engine::Backend> backend;
    engine::HeadlessBackend* headless = nullptr;
#if MAPPORA_HEADLESS_ONLY
    // A build without the window (the sanitizer build) runs scripts headless and nothing else.
    if (!opt.headless) {
        std::cerr << "mappora: this build has no window; use --script FILE --headless\n";
        return 1;
    }
    {
#else
    engine::SdlBackend* window = nullptr;  // the desktop window (not offscreen)
    if (opt.headless) {
#endif
        auto h = std::make_unique<engine::HeadlessBackend>();
        headless = h.get();
        backend = std::move(h);
    }
#if !MAPPORA_HEADLESS_ONLY
    else {
        engine::SdlBackend::Options so;
        if (offscreen) {
            so.width = 1080;  // full canvas resolution, software renderer, fixed steps
            so.height = 1920;
            so.software = true;
            so.hidden = true;
            so.audio = false;
            so.recordAudio = opt.audioOut;
            so.fixedStepSeconds = 1.0 / 60.0;
        } else {
            LoadWindowSize(so);
        }
        so.software = so.software || opt.software;
        auto sdl = std::make_unique<engine::SdlBackend>(so);
        if (!sdl->Ok()) {
            std::cerr << "mappora: " << sdl->Error() << "\n";
            if (sdl->NoDisplay())
                std::cerr << "mappora: the game needs a display (is DISPLAY set?). Without one, use\n"
                             "  --screenshot FILE        to render offscreen to a PNG, or\n"
                             "  --script FILE --headless to play an automation script with no window\n";
            return 1;
        }
        if (!offscreen) window = sdl.get();
        backend = std::move(sdl);
    }
#endif

    const double windowReady = Elapsed();
    if (!engine::DataFolder::Ensure()) {
        std::cerr << "mappora: cannot create the data folder " << engine::DataFolder::Path() << "\n";
        return 1;
    }
    // One copy of the game per save folder: the copy that quit last would overwrite the other's
    // progress. A second copy reads the save only for the player's language, and never writes it.
    const engine::FolderLock folderLock(engine::DataFolder::Path());
    const bool secondCopy = folderLock.State() == engine::FolderLock::Result::Busy;
    if (folderLock.State() == engine::FolderLock::Result::Failed)
        engine::Log::Warning(folderLock.Error() + "; a second copy of the game could not be told apart");
    engine::PreferenceStore prefs(engine::DataFolder::Path() / engine::DataFolder::PreferencesFile);
    if (!prefs.Load(secondCopy ? engine::PreferenceStore::UnreadableFile::Keep
                               : engine::PreferenceStore::UnreadableFile::MoveAside) &&
        prefs.Result() == engine::PreferenceStore::LoadResult::Refused) {
        std::cerr << "mappora: " << prefs.LastError() << "\n";
        return 1;
    }
    // A save that was put aside whole is news for the player as much as damage inside it.
    DamagedSaveNotice::fileUnreadable =
        prefs.Result() == engine::PreferenceStore::LoadResult::Unreadable && !prefs.BackupFile().empty();

    // A script's device clock is in place from the start, and its opening `clock` lines run before
    // the layout loads, so the opening sequence already sees that calendar.
    engine::SystemDeviceClock systemClock;
    engine::ManualDeviceClock clock{systemClock.UtcNow(), systemClock.UtcOffsetMinutes()};
    engine::DeviceClock::SetCurrent(opt.script.empty() ? static_cast<engine::DeviceClock*>(&systemClock)
                                                       : &clock);
    struct RestoreClock {
        ~RestoreClock() { engine::DeviceClock::SetCurrent(nullptr); }
    } restoreClock;

    std::vector<std::filesystem::path> content = opt.content;
    if (content.empty()) {
        std::string problem;
        content = InstalledContent(problem);
        if (content.empty()) {
            std::cerr << "mappora: " << problem << "\n";
            return 1;
        }
    }
    for (const auto& folder : content) engine::Log::Info("content from " + folder.string());
    engine::Engine eng(*backend, content, &prefs);
    if (secondCopy) {
        const std::string text =
            Localization::LocalizeAsKey("Mappora is already running with this save folder") + " (" +
            engine::DataFolder::Path().string() + ")";
        std::cerr << "mappora: " << text << "\n";
#if !MAPPORA_HEADLESS_ONLY
        if (window) desktop::ShowMessage(text);
#endif
        return 1;
    }
    engine::Automation automation(eng, [&](engine::InputEvent e) { backend->Inject(std::move(e)); });
    engine::ScriptRunner runner(eng, automation, [&] {
        if (headless) headless->Advance(engine::HeadlessBackend::kFrameSeconds);
        eng.Frame();
    }, &clock);
    if (!opt.script.empty()) {
        std::ifstream in(opt.script);
        runner.Load(in, opt.script);
        if (runner.RunLeadingClock(std::cout, std::cerr) != 0) return 1;
    }
    RegisterGameComponents();
    // The window and the notifications show the game's icon, from the content like any picture.
    desktop::Identity identity;
    identity.desktopEntry = MAPPORA_APP_ID;
    if (auto icon = eng.GetResources().Find("icon/mappora", {".png"})) {
        std::error_code ec;
        identity.iconFile = std::filesystem::absolute(*icon, ec).string();
#if !MAPPORA_HEADLESS_ONLY
        if (window) window->SetWindowIcon(*icon);
#endif
    }
    desktop::InstallServices(!opt.headless, identity);
    CanvasMainInstant::directLevel = opt.level;
    AnalyticsManager::SetLogEvents(opt.logAnalytics);
    // The desktop's consent stand-in answers at once, or shows the scene's own form with
    // --consent-form; it also serves the settings' privacy options.
    SimulatedConsentService consent;
    consent.requireForm = opt.consentForm;
    ConsentService::SetCurrent(&consent);
    ConsentForm::SetCurrent(&consent);
    // The store answers as --store says; the sign-in succeeds unless --signin-fails.
    SimulatedStore store;
    store.mode = opt.store;
    StoreUpdateService::SetCurrent(&store);
    SimulatedGameService gameService;
    gameService.fail = opt.signinFails;
    GameServicePlatform::SetCurrent(&gameService);
    struct DropStandIns {
        ~DropStandIns() {
            ConsentService::SetCurrent(nullptr);
            ConsentForm::SetCurrent(nullptr);
            StoreUpdateService::SetCurrent(nullptr);
            GameServicePlatform::SetCurrent(nullptr);
        }
    } dropStandIns;
    if (!eng.GetResources().Find("fonts/NotoSans-Regular", {".ttf"})) {
        std::cerr << "mappora: required asset missing: data/fonts/NotoSans-Regular.ttf\n";
        return 1;
    }
    if (const auto problems = RequiredContent::Problems(); !problems.empty()) {
        for (const auto& p : problems) std::cerr << "mappora: required asset broken: " << p << "\n";
        return 1;
    }
    if (!engine::Layouts::Load(opt.layout, &eng.Canvas())) {
        std::cerr << "mappora: cannot open the layout " << opt.layout << "\n";
        return 1;
    }

    const double sceneReady = Elapsed();
    eng.Frame();
    engine::Log::Info("start-up: window " + std::to_string(static_cast<int>(windowReady)) + " ms, scene " +
                      std::to_string(static_cast<int>(sceneReady - windowReady)) + " ms, first frame " +
                      std::to_string(static_cast<int>(Elapsed() - sceneReady)) + " ms");

    int code = 0;
    if (!opt.script.empty()) {
        runner.AddPrinter("vars", [](std::ostream& out) {
            for (const auto& v : Vars::Table()) out << v.key << " = " << v.valueText() << "\n";
        });
        runner.AddPrinter("ads", [](std::ostream& out) {
            const auto& s = SimulatedAdNetwork::stats;
            out << "interstitials shown = " << s.interstitialsShown << "\n"
                << "interstitials closed = " << s.interstitialsClosed << "\n"
                << "videos shown = " << s.videosShown << "\n"
                << "videos rewarded = " << s.videosRewarded << "\n"
                << "videos closed early = " << s.videosClosedEarly << "\n"
                << "videos refused = " << s.videosRefused << "\n"
                << "banner shows = " << s.bannerShows << "\n"
                << "child directed = " << s.childDirected << "\n";
        });
        runner.AddSetter("store", [&store](const std::string& v) -> std::string {
            return store.SetMode(v) ? "" : "store takes none, offer, fail, null or silent";
        });
        runner.AddSetter("signin", [&gameService](const std::string& v) -> std::string {
            if (v != "ok" && v != "fail") return "signin takes ok or fail";
            gameService.fail = v == "fail";
            return "";
        });
        runner.AddPrinter("notifications", [](std::ostream& out) {
            if (auto* t = dynamic_cast<InProcessNotifications*>(&LocalNotifications::Current())) t->Print(out);
        });
        code = runner.Run(std::cout, std::cerr);
    } else if (!opt.screenshot.empty()) {
        for (int i = 1; i < opt.frames; ++i) eng.Frame();
        if (!eng.GetBackend().CaptureScreen(opt.screenshot)) code = 1;
    } else {
        // On the wall clock a pose is shown again once it has moved a little over half a
        // pixel of the usual window (which the backend would otherwise hold back as a creep):
        // the loop sleeps between the steps of a slow sway.
        engine::Animator::visibleStep = 1.2f;
        const double step = 1.0 / engine::Time::targetFrameRate();
        double next = backend->RealTimeSeconds();
        long frames = 1;
        while (!eng.QuitRequested() && !(opt.framesGiven && frames >= opt.frames)) {
            eng.Frame();
            ++frames;
            next += step;
            double now = backend->RealTimeSeconds();
            if (next < now - 0.25) next = now;  // after a stall, do not race to catch up
            if (const double idle = eng.IdleUntil(); idle > next) {
                // Nothing moves: sleep until input or the next thing due, then start afresh.
                backend->WaitForInput(idle);
                next = backend->RealTimeSeconds();
            } else {
                backend->WaitUntil(next);
            }
        }
    }
    desktop::UninstallServices();
    // Scripts and launchers must see a session whose end was not saved.
    if (!prefs.Save()) {
        std::cerr << "mappora: the last save could not be written: " << prefs.LastError() << "\n";
        if (code == 0) code = 1;
    }
#if !MAPPORA_HEADLESS_ONLY
    if (window) SaveWindowSize(*window);
#endif
    return code;
}
