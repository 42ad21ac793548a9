// mappora_recording_check: listens to what a script run played (mappora --audio-out, raw
// 32-bit float stereo at 44100 Hz) against the run's log of when it asked for each sound.
//
//   mappora_recording_check fixture DIR        writes the test's stand-in music into DIR/sounds
//   mappora_recording_check check RAW LOG      checks the recording; exit 1 with what is wrong
//
// The stand-in music is two steady tones (110 Hz for the menu, 147 Hz in play), far below the
// cues (all above 300 Hz), so the music's level can be read under a cue at its own frequency.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kMenuHz = 110, kPlayHz = 147;
constexpr float kCeiling = 0.8913f;  // -1 dBFS, the shipped mix's limiter
constexpr double kDuckDb = 8;        // the shipped mix's dip under a sound
// The stand-in music's amplitude, and the mix's base level for music.
constexpr double kMusicAmplitude = 0.2, kMusicLevelDb = -3;
// Over its first 0.4 s every cue but the button's tick sounds above this (a tick alone: about
// -33 dB), so a cue that starts with a click cannot pass on the click's sound.
constexpr double kCueDb = -24;
constexpr double kMusicFade = 0.3;  // seconds
// Every cue the script brings about: each must be asked for and heard at least once.
const char* const kCues[] = {"click", "right", "wrong", "win", "levelup", "coins", "unlock"};

void WriteWav(const std::filesystem::path& file, double hz, double seconds, double amplitude) {
    const auto n = static_cast<std::uint32_t>(seconds * kRate);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(n * 2);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double v = amplitude * std::sin(2 * kPi * hz * i / kRate);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
    }
}

struct Event {
    double at;
    std::string what;  // "play NAME", "volume", "music NAME"
    std::string name;
    int channel = -1;
    double volume = 1;
};

std::vector<float> mono;  // left and right averaged

double Db(double v) {
    return 20 * std::log10(std::max(v, 1e-9));
}

std::size_t Index(double seconds) {
    return static_cast<std::size_t>(std::clamp(seconds, 0.0, 1e9) * kRate);
}

// Amplitude of the tone at `hz` over [from, to) (a windowed single-bin DFT).
double Tone(double hz, double from, double to) {
    const std::size_t a = Index(from), b = std::min(Index(to), mono.size());
    if (b <= a + 16) return 0;
    double re = 0, im = 0, wsum = 0;
    for (std::size_t i = a; i < b; ++i) {
        const double w =
            0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i - a) / static_cast<double>(b - a));
        re += w * mono[i] * std::cos(2 * kPi * hz * static_cast<double>(i) / kRate);
        im += w * mono[i] * std::sin(2 * kPi * hz * static_cast<double>(i) / kRate);
        wsum += w;
    }
    return 2 * std::sqrt(re * re + im * im) / wsum;
}

// RMS above 300 Hz (what the cues hold; the stand-in music has nothing there) in [from, to).
std::vector<float> high;
double HighRms(double from, double to) {
    const std::size_t a = Index(from), b = std::min(Index(to), high.size());
    if (b <= a) return 0;
    double s = 0;
    for (std::size_t i = a; i < b; ++i) s += static_cast<double>(high[i]) * high[i];
    return std::sqrt(s / static_cast<double>(b - a));
}

void Highpass() {
    // Two second-order Butterworth sections at 300 Hz.
    high = mono;
    for (int pass = 0; pass < 2; ++pass) {
        const double w = 2 * kPi * 300 / kRate, alpha = std::sin(w) / (2 * 0.7071), c = std::cos(w);
        const double a0 = 1 + alpha, b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0, a1 = -2 * c / a0,
                     a2 = (1 - alpha) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& v : high) {
            const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = static_cast<float>(y);
        }
    }
}

int Check(const std::string& rawFile, const std::string& logFile) {
    std::ifstream raw(rawFile, std::ios::binary | std::ios::ate);
    const auto bytes = raw ? static_cast<std::size_t>(raw.tellg()) : 0;
    raw.seekg(0);
    std::vector<float> stereo(bytes / sizeof(float) / 2 * 2);
    raw.read(reinterpret_cast<char*>(stereo.data()),
             static_cast<std::streamsize>(stereo.size() * sizeof(float)));
    if (stereo.size() < 2 * kRate) {
        std::cerr << rawFile << ": less than a second recorded\n";
        return 1;
    }
    std::vector<std::string> problems;
    // Nothing clips: every sample under the limiter's ceiling.
    float peak = 0;
    std::size_t atPeak = 0;
    for (std::size_t i = 0; i < stereo.size(); ++i)
        if (std::fabs(stereo[i]) > peak) {
            peak = std::fabs(stereo[i]);
            atPeak = i / 2;
        }
    std::printf("peak %.2f dBFS at %.3f s\n", Db(peak), static_cast<double>(atPeak) / kRate);
    if (peak > kCeiling + 1e-3f) problems.push_back("the mix peaks at " + std::to_string(Db(peak)) + " dBFS");

    mono.resize(stereo.size() / 2);
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
    Highpass();
    const double end = static_cast<double>(mono.size()) / kRate;

    std::ifstream log(logFile);
    std::vector<Event> events;
    const std::regex play(R"(audio at ([0-9.]+) s: play (\S+) on channel (\d+) at volume ([0-9.]+))");
    const std::regex volume(R"(audio at ([0-9.]+) s: channel (\d+) volume ([0-9.]+))");
    const std::regex music(R"(audio at ([0-9.]+) s: music (\S+) asked for on channel (\d+))");
    std::string line;
    std::smatch m;
    while (std::getline(log, line)) {
        if (std::regex_search(line, m, play))
            events.push_back({std::stod(m[1]), "play", m[2], std::stoi(m[3]), std::stod(m[4])});
        else if (std::regex_search(line, m, volume))
            events.push_back({std::stod(m[1]), "volume", "", std::stoi(m[2]), std::stod(m[3])});
        else if (std::regex_search(line, m, music))
            events.push_back({std::stod(m[1]), "music", m[2], std::stoi(m[3]), 1});
    }
    int musicChannel = -1, cues = 0, silent = 0, musicOff = 0;
    std::set<std::string> heard;
    double musicHz = 0, musicVolume = 1;
    const double musicDb = Db(kMusicAmplitude) + kMusicLevelDb;  // the music's level when nothing dips it
    for (std::size_t k = 0; k < events.size(); ++k) {
        const Event& e = events[k];
        double next = end;  // the next thing asked for after this (a click may start with a cue)
        for (std::size_t j = k + 1; j < events.size(); ++j)
            if (events[j].at > e.at + 0.001) {
                next = events[j].at;
                break;
            }
        char at[64];
        std::snprintf(at, sizeof at, " at %.3f s", e.at);
        if (e.what == "music") {
            double change = end;  // the next change of the music
            for (std::size_t j = k + 1; j < events.size(); ++j)
                if (events[j].what == "music" ||
                    (events[j].what == "volume" && events[j].channel == e.channel)) {
                    change = events[j].at;
                    break;
                }
            const double hz = e.name == "music_gameplay" ? kPlayHz : kMenuHz;
            musicChannel = e.channel;
            if (musicHz != 0 && musicHz != hz && musicVolume > 0 && change - e.at > 2 * kMusicFade + 0.2) {
                // The old track fades out and the new one fades in: no cut, no gap of seconds.
                const double before = Tone(musicHz, e.at - 0.25, e.at - 0.02);
                const double halfway = Tone(musicHz, e.at + kMusicFade * 0.4, e.at + kMusicFade * 0.6);
                const double after = Tone(hz, e.at + 2 * kMusicFade + 0.05, e.at + 2 * kMusicFade + 0.2);
                std::printf("music change to %s%s: old %.1f dB, halfway %.1f dB, new %.1f dB\n",
                            e.name.c_str(), at, Db(before), Db(halfway), Db(after));
                if (Db(halfway) > Db(before) - 2 || Db(halfway) < Db(before) - 15)
                    problems.push_back("the music change" + std::string(at) + " does not fade out");
                if (Db(after) < Db(before) - 3)
                    problems.push_back("the new music" + std::string(at) + " is not up within two fades");
            }
            musicHz = hz;
            continue;
        }
        if (e.what == "volume" && e.channel == musicChannel) musicVolume = e.volume;
        if (e.what == "volume" && e.channel == musicChannel && e.volume == 0) {
            // The music switch: silence within a fade.
            const double level =
                Tone(musicHz, e.at + kMusicFade + 0.05, std::min(next, e.at + kMusicFade + 0.4));
            std::printf("music off%s: %.1f dBFS after the fade\n", at, Db(level));
            if (Db(level) > -60)
                problems.push_back("the music is still playing after it was turned off" + std::string(at));
            ++musicOff;
            continue;
        }
        if (e.what != "play") continue;
        const double before = HighRms(e.at - 0.2, e.at - 0.005);
        // Onset: the first 5 ms where the sound rises 10 dB over what was there, or 5 dB over
        // the tail of another sound still playing (the level-up cue after the win fanfare).
        const double rise = Db(before) > -35 ? 5 : 10;
        double onset = -1;
        for (double t = e.at - 0.005; t < e.at + 0.1; t += 0.005)
            if (Db(HighRms(t, t + 0.005)) > Db(before) + rise && Db(HighRms(t, t + 0.005)) > -50) {
                onset = t;
                break;
            }
        const double loud = HighRms(e.at, std::min(next, e.at + 0.15));
        if (e.volume == 0) {
            std::printf("%s (sound off)%s: %.1f dB above 300 Hz (before %.1f)\n", e.name.c_str(), at,
                        Db(loud), Db(before));
            if (Db(loud) > Db(before) + 1)
                problems.push_back(e.name + " sounds" + at + " with the sound turned off");
            ++silent;
            continue;
        }
        ++cues;
        heard.insert(e.name);
        const double musicBefore = musicHz ? Tone(musicHz, e.at - 0.3, e.at - 0.01) : 0;
        // The dip against the music's own level: a sound that starts while another one plays
        // finds the music down already.
        double dip = 0;
        if (musicHz && Db(musicBefore) > -50) {
            double lowest = musicBefore;
            for (double t = e.at; t < std::min(next, e.at + 0.4) - 0.05; t += 0.01)
                lowest = std::min(lowest, Tone(musicHz, t, t + 0.05));
            dip = musicDb - Db(lowest);
        }
        std::printf("%s%s: onset %+.0f ms, %.1f dB above 300 Hz (before %.1f), music dips %.1f dB\n",
                    e.name.c_str(), at, onset < 0 ? -999 : (onset - e.at) * 1000, Db(loud), Db(before), dip);
        if (onset < 0 || onset > e.at + 0.05)
            problems.push_back(e.name + " asked for" + std::string(at) + " is not heard within 50 ms");
        if (e.name != "click" && Db(HighRms(e.at, std::min(next, e.at + 0.4))) < kCueDb)
            problems.push_back(e.name + std::string(at) + " sounds no louder than a button's tick");
        if (musicHz && Db(musicBefore) > -50 && (dip < kDuckDb - 2 || dip > kDuckDb + 2))
            problems.push_back("the music dips " + std::to_string(dip) + " dB under " + e.name + at +
                               ", not about " + std::to_string(kDuckDb));
    }
    std::printf("%d sounds heard, %d silenced, %d music switches\n", cues, silent, musicOff);
    for (const char* cue : kCues)
        if (!heard.count(cue)) problems.push_back(std::string("the script never played ") + cue);
    if (cues == 0 || silent == 0 || musicOff == 0)
        problems.push_back("the log lacks a sound played, a sound silenced or the music turned off");
    for (const auto& p : problems) std::cerr << "recording: " << p << "\n";
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 2 && a[0] == "fixture") {
        std::filesystem::create_directories(std::filesystem::path(a[1]) / "sounds");
        // Whole cycles in one second: the loops join without a seam.
        WriteWav(std::filesystem::path(a[1]) / "sounds/music_menu.wav", kMenuHz, 1, kMusicAmplitude);
        WriteWav(std::filesystem::path(a[1]) / "sounds/music_gameplay.wav", kPlayHz, 1, kMusicAmplitude);
        return 0;
    }
    if (a.size() == 3 && a[0] == "check") return Check(a[1], a[2]);
    std::cerr << "usage: mappora_recording_check fixture DIR | check RAW LOG\n";
    return 2;
}
