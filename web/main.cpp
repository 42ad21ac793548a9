// mappora in a browser page: the same game as the desktop, over the web backend. The page
// runs the frame loop: a frame at a display refresh when something moves, none while the
// screen is still (each frame says when the next is due); the preference store's file
// is mirrored into localStorage after every save. A few exported functions let the page's
// test read the scene the way the desktop's automation scripts do.
//
// For development and the page's test, the address `?level=MODE:N` does what the desktop's
// `--level MODE N` does: level N of MODE at once, in the one-level scene (it sets that mode's
// saved level counter to N). Anything else in the address opens the game as usual.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "GameComponents.h"
#include "engine/Engine.h"
#include "engine/backend/web/WebBackend.h"
#include "engine/input/Automation.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Layout.h"
#include "facts/LocalNotifications.h"
#include "facts/ShareSheet.h"
#include "flow/CanvasMain.h"
#include "flow/CanvasMainInstant.h"
#include "services/AppInstall.h"
#include "services/AppUpdater.h"
#include "services/ConsentService.h"
#include "services/DamagedSaveNotice.h"
#include "services/Haptics.h"
#include "services/Localization.h"
#include "services/StoreUpdateService.h"
#include "state/Vars.h"

extern "C" {
void mp_start();
int mp_prefs_restore(const char* path);
int mp_prefs_persist(const char* path);
int mp_prefs_keep_unreadable();
void mp_shown();
void mp_ask_leave();
void mp_persist_storage();
int mp_share(const char* title, const char* text, const char* file);
void mp_leave();
void mp_run_loop();
void mp_hold(int hold);
int mp_can_vibrate();
void mp_vibrate(const int* pattern, int count);
int mp_install_offered();
void mp_install();
int mp_notify_permitted();
void mp_notify_ask();
void mp_notify_schedule(int id, const char* title, const char* text, double localSeconds);
void mp_notify_cancel(int id);
}

namespace {

constexpr const char* kGameLayout = "scenes/main";
constexpr const char* kLevelLayout = "scenes/instant";
const char* layout = kGameLayout;

struct Game {
    engine::WebBackend backend;
    std::filesystem::path prefsFile;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Automation> automation;
    ino_t savedInode = 0;
    bool storageFailing = false;
    bool started = false;
    bool shown = false;  // the first frame with the first screens' pictures is on screen
    bool ready = false;  // the first frame with every picture decoded is on screen
    bool storageAsked = false;
    double lastInput = -1e9, lastFrame = -1e9;  // real seconds
    // How long the last frames took to run, for the page's figures (milliseconds).
    std::array<float, 1024> frameMs{};  // negative: nothing was drawn in that frame
    unsigned frameCount = 0;
    int backPresses = 0;  // Escape or the back gesture, as the game saw them
    std::string answer;   // the last text handed to the page
};
Game* game = nullptr;

// Every save replaces the file (temp file, rename), so a new inode means a new save.
void Persist(bool always = false) {
    struct stat st {};
    if (::stat(game->prefsFile.c_str(), &st) != 0) return;
    if (!always && st.st_ino == game->savedInode) return;
    game->savedInode = st.st_ino;  // tried once per save, not again every frame
    const bool ok = mp_prefs_persist(game->prefsFile.c_str()) != 0;
    if (!ok && !game->storageFailing)
        engine::Log::Error(
            "Cannot keep the save in the browser's storage (full or turned off); progress "
            "lasts until the page closes.");
    game->storageFailing = !ok;
}

double NextFrame(double now);

// The browser's share sheet (Web Share), with the game's own panel where there is none.
class WebShareSheet : public ShareSheet {
public:
    bool Share(const Request& r) override {
        if (mp_share(r.title.c_str(), r.text.c_str(), r.file.c_str())) return true;
        return fallback.Share(r);
    }

private:
    SimulatedShareSheet fallback;
};
WebShareSheet shareSheet;

// navigator.vibrate, where the browser has it (not Safari, not desktops).
class WebHaptics : public Haptics {
public:
    bool Available() const override { return mp_can_vibrate() != 0; }
    void Vibrate(std::span<const int> pattern) override {
        mp_vibrate(pattern.data(), static_cast<int>(pattern.size()));
    }
};
WebHaptics haptics;

// The browser's install prompt (beforeinstallprompt), or the steps for iOS Safari.
class WebInstall : public AppInstall {
public:
    bool Offered() const override { return mp_install_offered() != 0; }
    void Install() override { mp_install(); }
};
WebInstall install;

// The game's timetable as on the desktop (shown in the game when due), mirrored to the page,
// which shows each notification through the service worker at its time while the page is
// open or in the background; a closed page shows none (the browser keeps no timer for it).
class WebNotifications : public InProcessNotifications {
public:
    void Send(const Notification& n) override {
        InProcessNotifications::Send(n);
        mp_notify_schedule(n.id, n.title.c_str(), n.text.c_str(),
                           static_cast<double>(n.fireTime.time_since_epoch().count()));
    }
    void Cancel(int id) override {
        InProcessNotifications::Cancel(id);
        mp_notify_cancel(id);
    }
    bool Permitted() const override { return mp_notify_permitted() != 0; }
    void AskPermission(std::function<void()> answered) override {
        pendingAnswer = std::move(answered);
        mp_notify_ask();
    }
    // The page's answer to the question.
    void Answered() {
        if (auto done = std::move(pendingAnswer)) done();
        pendingAnswer = nullptr;
    }

private:
    std::function<void()> pendingAnswer;
};
WebNotifications notifications;

// The browser has no consent platform, store or game services: the desktop's stand-ins answer
// "not required", "no update" and a local profile.
SimulatedConsentService consent;
SimulatedStore store;
SimulatedGameService gameService;

bool Start() {
    game->engine = std::make_unique<engine::Engine>(
        game->backend, std::vector<std::filesystem::path>{"/data-build", "/data"}, game->prefs.get());
    RegisterGameComponents();
    // The browser's services, before the scene's views look for them.
    Haptics::SetCurrent(&haptics);
    AppInstall::SetCurrent(&install);
    LocalNotifications::SetCurrent(&notifications);
    ConsentService::SetCurrent(&consent);
    ConsentForm::SetCurrent(&consent);
    StoreUpdateService::SetCurrent(&store);
    GameServicePlatform::SetCurrent(&gameService);
    ShareSheet::SetCurrent(&shareSheet);
    engine::GameObject* root = engine::Layouts::Load(layout, &game->engine->Canvas());
    if (!root) {
        engine::Log::Error(std::string("cannot open the layout ") + layout);
        return false;
    }
    if (auto* flow = root->GetComponent<CanvasMain>())
        flow->UsePlatform(
            {[] { mp_ask_leave(); }, "Notifications come while Mappora is open or in the background"});
    game->automation = std::make_unique<engine::Automation>(
        *game->engine, [](engine::InputEvent e) { game->backend.Inject(std::move(e)); });
    return true;
}

// Runs one frame when the page's scheduler calls; answers how many seconds may pass before
// the next one: 0 for the next display frame, infinity when only input can start work, a
// negative number to stop.
double Frame() {
    if (!game->started) {
        if (game->backend.PendingDecodes() > 0) return 0.02;  // the web fonts are still loading
        game->started = true;
        if (!Start()) return -1;
    }
    double now = game->backend.RealTimeSeconds();
    const bool input = game->backend.HasInput();
    if (input) game->lastInput = now;
    // Nothing moves and nothing came in: the page keeps its last picture and the frame does
    // no work at all (a phone's battery is what the player pays).
    // A display frame a few milliseconds early runs: waiting would cost a whole callback more.
    if (!game->backend.HasWork())
        if (const double wait = NextFrame(now); wait > 0.006) return wait;
    // A pose is shown again once it has moved a little over half a page (CSS) pixel, as the
    // desktop waits for half a window pixel: a slow sway wakes the page only for its visible
    // steps. A phone's 3 device pixels to one page pixel are finer than the eye follows.
    const double density = std::min(emscripten_get_device_pixel_ratio(), 3.0);  // as the page caps it
    engine::Animator::visibleStep = static_cast<float>(0.6 * density / std::max(game->backend.Scale(), 0.1f));
    const double begin = emscripten_get_now();
    game->lastFrame = now;
    const long presented = game->engine->PresentedFrames();
    game->engine->Frame();
    Persist();
    if (engine::Input::GetKeyDown(engine::Key::Escape)) ++game->backPresses;
    const float ms = static_cast<float>(emscripten_get_now() - begin);
    game->frameMs[game->frameCount++ % game->frameMs.size()] =
        game->engine->PresentedFrames() > presented ? ms : -ms;
    if (!game->shown && game->backend.PendingFirstDecodes() == 0 && game->engine->PresentedFrames() > 0) {
        game->shown = true;
        mp_shown();
    }
    if (!game->ready && game->backend.PendingDecodes() == 0 && game->engine->PresentedFrames() > 0) {
        game->ready = true;
        EM_ASM({ Module['mapporaReady'] = performance.now(); });
    }
    // The first won level is worth keeping: the browser is asked not to clear the store.
    if (!game->storageAsked && Vars::Title_Logo.Value() >= 2) {
        game->storageAsked = true;
        mp_persist_storage();
    }
    if (game->engine->QuitRequested()) {
        game->prefs->Save();
        Persist(true);
        mp_leave();
        return -1;
    }
    return NextFrame(game->backend.RealTimeSeconds());
}

// Seconds until the next frame is due, unless input comes first: when the engine has
// something due, but animation with no input for a while runs at most 30 frames a second
// (as on the desktop); input and what answers it run at the display's rate.
double NextFrame(double now) {
    constexpr double kInputRate = 0.5;  // seconds after input that keep the full rate
    constexpr double kAnimationStep = 1.0 / 30.0;
    double due = game->engine->IdleUntil();
    if (now - game->lastInput >= kInputRate && !game->backend.PointerHeld())
        due = std::max(due, game->lastFrame + kAnimationStep - 0.004);
    return std::max(0.0, due - now);
}

const char* Answer(std::string text) {
    game->answer = std::move(text);
    return game->answer.c_str();
}

bool Running() {
    return game && game->automation;
}

}  // namespace

extern "C" {

// One frame, called by the page's scheduler (mappora_web.js).
EMSCRIPTEN_KEEPALIVE double mappora_frame() {
    return Frame();
}

// The page is being hidden or closed: write the store now.
EMSCRIPTEN_KEEPALIVE void mappora_flush() {
    if (!game || !game->prefs) return;
    game->prefs->Save();
    Persist(true);
}

// The player answered the browser's question whether the game may notify.
EMSCRIPTEN_KEEPALIVE void mappora_notify_answered() {
    notifications.Answered();
}

// Where a tap on the object at `path` lands, as "x y" in canvas pixels; "" when missing.
EMSCRIPTEN_KEEPALIVE const char* mappora_center(const char* path) {
    if (!Running()) return "";
    auto c = game->automation->ScreenCenter(path);
    if (!c) return "";
    std::ostringstream out;
    out << c->x << ' ' << c->y;
    return Answer(out.str());
}

// The text at or under the object at `path`; "\x01" when it has none.
EMSCRIPTEN_KEEPALIVE const char* mappora_text(const char* path) {
    if (!Running()) return "\x01";
    auto t = game->automation->TextAt(path);
    return Answer(t ? *t : std::string("\x01"));
}

// The text of `key` in the player's language, for the page's own cards.
EMSCRIPTEN_KEEPALIVE const char* mappora_localize(const char* key) {
    return Answer(game && game->started ? Localization::LocalizeAsKey(key) : std::string(key));
}

EMSCRIPTEN_KEEPALIVE int mappora_active(const char* path) {
    return Running() && game->automation->ActiveAt(path) ? 1 : 0;
}

// The game's saved variables, one "key = value" line each, as the desktop script prints them.
EMSCRIPTEN_KEEPALIVE const char* mappora_vars() {
    std::ostringstream out;
    for (const auto& v : Vars::Table()) out << v.key << " = " << v.valueText() << "\n";
    return Answer(out.str());
}

EMSCRIPTEN_KEEPALIVE int mappora_ready() {
    return game && game->ready ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int mappora_frames() {
    return game && game->engine ? static_cast<int>(game->engine->PresentedFrames()) : 0;
}
EMSCRIPTEN_KEEPALIVE int mappora_back_presses() {
    return game ? game->backPresses : 0;
}
// Frames run so far, and how long frame `i` took (the last 1024 are kept), negative when
// it drew nothing; NaN when it is not kept.
EMSCRIPTEN_KEEPALIVE unsigned mappora_frame_count() {
    return game ? game->frameCount : 0;
}
EMSCRIPTEN_KEEPALIVE float mappora_frame_ms(unsigned i) {
    return game && i < game->frameCount && i + game->frameMs.size() >= game->frameCount
               ? game->frameMs[i % game->frameMs.size()]
               : std::nanf("");
}
// Stops the frame loop (1) or lets it go on (0); while stopped, draws the shown frame again
// whole on request (2), so the page's test can hold partial redraws against a whole one.
EMSCRIPTEN_KEEPALIVE void mappora_hold(int what) {
    if (what == 2 && game) game->backend.RedrawWhole();
    if (what < 2) mp_hold(what);
}
EMSCRIPTEN_KEEPALIVE int mappora_pending() {
    return game ? game->backend.PendingDecodes() : 0;
}
}

// The page hands `?level=MODE:N` over as the arguments "--level MODE N"; a wrong mode or
// number is reported and the game opens as usual.
void ParseArguments(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--level") != 0) return;
    const char* name = argc > 2 ? argv[2] : "";
    const char* n = argc > 3 ? argv[3] : "";
    const auto mode = LevelTypeFromName(name);
    const bool digits = *n && std::strlen(n) <= 6 && std::strspn(n, "0123456789") == std::strlen(n);
    const long level = digits ? std::strtol(n, nullptr, 10) : 0;
    if (argc != 4 || !mode || level < 1 || level > 100000) {
        engine::Log::Error(std::string("?level=") + name + ":" + n +
                           " is not a mode and a level from 1 to 100000; opening the game");
        return;
    }
    CanvasMainInstant::directLevel = CanvasMainInstant::DirectLevel{*mode, static_cast<int>(level)};
    layout = kLevelLayout;
}

int main(int argc, char** argv) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    static engine::SystemDeviceClock deviceClock;  // lives as long as the page
    engine::DeviceClock::SetCurrent(&deviceClock);
    ParseArguments(argc, argv);
    engine::DataFolder::SetOverride("/home/web_user/mappora");
    mp_start();
    game = new Game();  // lives as long as the page
    if (!engine::DataFolder::Ensure()) engine::Log::Error("cannot create the data folder");
    game->prefsFile = engine::DataFolder::Path() / engine::DataFolder::PreferencesFile;
    mp_prefs_restore(game->prefsFile.c_str());
    game->prefs = std::make_unique<engine::PreferenceStore>(game->prefsFile);
    // The page tells the player of a save it kept a copy of; the game's own notice then stays away.
    if (!game->prefs->Load()) DamagedSaveNotice::toldByPlatform = mp_prefs_keep_unreadable() != 0;
    struct stat st {};
    if (::stat(game->prefsFile.c_str(), &st) == 0) game->savedInode = st.st_ino;
    // Fonts first: text is measured as soon as the scene loads.
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator("/data/fonts", ec))
        if (f.path().extension() == ".ttf") game->backend.LoadFont(f.path());
    // The page runs the frames from here on; the runtime stays alive after main returns.
    mp_run_loop();
    return 0;
}
