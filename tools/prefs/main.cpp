// mappora-prefs: support and debugging tool for a player's save folder. It reads the
// encrypted preference store with this build's key and shows, reads or changes entries.
// It never writes a store it could not read whole, never adds to another key's save, and
// never shows the key text. `set` refuses values the game can never hold unless --force.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/PreferenceStore.h"
#include "state/AES.h"
#include "state/EncryptedPrefs.h"
#include "state/TimeText.h"
#include "state/Vars.h"

namespace {

// 0 done; 1 the command could not be carried out (no such entry, cannot save, the game is
// running); 2 bad input.
constexpr int ExitFailed = 1;
constexpr int ExitBadInput = 2;

constexpr const char* Usage =
    "usage: mappora-prefs [--data-dir DIR] COMMAND [ARGS]\n"
    "\n"
    "commands:\n"
    "  dump [--json]    every entry of the save, decrypted (registry variables first)\n"
    "  get KEY          the value of one variable\n"
    "  set KEY VALUE    change one variable of the game (the value must be one the game\n"
    "                   can hold: of its type, in its range; --force stores it anyway)\n"
    "  seed             give every missing variable its default, as the game's first run does\n"
    "  encrypt TEXT     the cipher text of TEXT\n"
    "  decrypt TEXT     the plain text of cipher TEXT\n"
    "\n"
    "--data-dir DIR     the save folder (default: the game's data folder)\n"
    "--force            with set: store a value the game would not hold, as given\n"
    "exit status: 0 done, 1 no such entry, cannot save or the game is running (set, seed),\n"
    "             2 bad input or unreadable save\n";

int BadInput(const std::string& message) {
    std::cerr << "mappora-prefs: " << message << "\n";
    return ExitBadInput;
}

const Vars::Info* FindVar(const std::string& key) {
    for (const auto& info : Vars::Table())
        if (key == info.key) return &info;
    return nullptr;
}

// Control characters would break the table's layout.
std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (static_cast<unsigned char>(c) < 0x20)
            out += "\\x" + std::string(1, "0123456789abcdef"[(c >> 4) & 15]) + "0123456789abcdef"[c & 15];
        else
            out += c;
    }
    return out;
}

struct Options {
    std::filesystem::path dataDir;
    bool dataDirGiven = false;
    bool json = false;
    bool force = false;
    std::vector<std::string> words;
};

class Session {
public:
    explicit Session(const std::filesystem::path& folder)
        : store(folder / engine::DataFolder::PreferencesFile) {}
    ~Session() { engine::PreferenceStore::SetCurrent(nullptr); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads the store without moving an unreadable file aside: support must not alter it.
    engine::PreferenceStore::LoadResult Open() {
        store.Load(engine::PreferenceStore::UnreadableFile::Keep);
        engine::PreferenceStore::SetCurrent(&store);
        return store.Result();
    }
    engine::PreferenceStore store;
};

int Dump(Session& session, bool json) {
    struct Row {
        std::string key, type, value;
    };
    std::vector<Row> known, other;
    int unreadable = 0;
    for (const auto& [storeKey, storeValue] : session.store.Entries()) {
        auto key = AES::TryDecrypt(storeKey);
        auto value = AES::TryDecrypt(storeValue);
        if (!key || !value) {
            ++unreadable;
            std::cerr << "mappora-prefs: entry " << storeKey << " cannot be decrypted\n";
            continue;
        }
        const Vars::Info* info = FindVar(*key);
        (info ? known : other).push_back({*key, info ? info->type : "-", *value});
    }
    // Registry variables in declaration order, then anything else by name.
    auto order = [](const std::string& key) {
        const auto table = Vars::Table();
        for (std::size_t i = 0; i < table.size(); ++i)
            if (key == table[i].key) return i;
        return table.size();
    };
    std::sort(known.begin(), known.end(),
              [&](const Row& a, const Row& b) { return order(a.key) < order(b.key); });
    std::sort(other.begin(), other.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    known.insert(known.end(), other.begin(), other.end());

    if (json) {
        nlohmann::ordered_json doc = nlohmann::ordered_json::object();
        for (const auto& row : known) doc[row.key] = row.value;
        std::cout << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    } else {
        std::size_t keyWidth = 3, typeWidth = 4;
        for (const auto& row : known) {
            keyWidth = std::max(keyWidth, row.key.size());
            typeWidth = std::max(typeWidth, row.type.size());
        }
        auto line = [&](const std::string& k, const std::string& t, const std::string& v) {
            std::cout << k << std::string(keyWidth - std::min(keyWidth, k.size()) + 2, ' ') << t
                      << std::string(typeWidth - std::min(typeWidth, t.size()) + 2, ' ') << v << "\n";
        };
        line("KEY", "TYPE", "VALUE");
        for (const auto& row : known) line(Printable(row.key), row.type, Printable(row.value));
        std::cout << known.size() << " entries";
        if (unreadable) std::cout << ", " << unreadable << " unreadable";
        std::cout << "\n";
    }
    return 0;
}

int Get(const std::string& key) {
    if (!EncryptedPrefs::HasKey(key)) {
        std::cerr << "mappora-prefs: the save has no entry \"" << key << "\" (keys are case-sensitive)\n";
        return ExitFailed;
    }
    std::cout << EncryptedPrefs::GetString(key) << "\n";
    return 0;
}

// Why the game could never hold `value` in the text variable `key`; empty when it could.
std::string TextFault(const std::string& key, const std::string& value) {
    if (value.empty()) return {};  // every text variable starts empty
    if (key == "TimeForEnergy") {
        if (!TimeText::Parse(value))
            return std::string("TimeForEnergy is a UTC time written ") + TimeText::kFormat +
                   " (for example 03/07/2024 14:05:09); \"" + value + "\" is not one";
        return {};
    }
    const bool array = key == "KnownCountries" || key == "SeenNews" || key == "AnsweredCountries";
    if (array || key == "DailyTasksData") {
        const auto doc = nlohmann::json::parse(value, nullptr, false);
        if (doc.is_discarded()) return key + " holds JSON; \"" + value + "\" does not parse";
        if (array && !doc.is_array()) return key + " holds a JSON array; \"" + value + "\" is not one";
    }
    return {};
}

int Set(Session& session, const std::string& key, const std::string& value, bool force) {
    const Vars::Info* info = FindVar(key);
    if (!info)
        return BadInput("\"" + key + "\" is not a variable of the game (keys are case-sensitive; see dump)");
    // Store the canonical text of the variable's type, exactly what the game would write.
    std::string text = value;
    std::string fault;
    const std::string type = info->type;
    if (type == "int") {
        int v;
        if (!EncryptedPrefs::ParseInt(value, v)) {
            fault = key + " is an int; \"" + value + "\" is not one";
        } else {
            text = EncryptedPrefs::IntText(v);
            if (const Vars::Range* range = Vars::RangeOf(key); range && (v < range->min || v > range->max))
                fault = key + " runs from " + std::to_string(range->min) + " to " +
                        std::to_string(range->max) + "; the game would not hold " + text;
        }
    } else if (type == "bool") {
        bool v;
        if (!EncryptedPrefs::ParseBool(value, v))
            fault = key + " is a bool; \"" + value + "\" is neither True nor False";
        else
            text = EncryptedPrefs::BoolText(v);
    } else if (type == "float") {
        float v;
        if (!EncryptedPrefs::ParseFloat(value, v))
            fault = key + " is a float; \"" + value + "\" is not one";
        else
            text = EncryptedPrefs::FloatText(v);
    } else {
        fault = TextFault(key, value);
    }
    if (!fault.empty()) {
        if (!force) return BadInput(fault + " (--force stores it anyway)");
        std::cerr << "mappora-prefs: " << fault << "; stored anyway (--force)\n";
    }
    EncryptedPrefs::SetString(key, text);
    if (!session.store.Save()) return ExitFailed;
    std::cout << key << " = " << Printable(text) << "\n";
    return 0;
}

int Seed(Session& session) {
    const std::size_t before = session.store.Entries().size();
    Vars::Reload();
    if (!session.store.Save()) return ExitFailed;
    std::cout << Vars::Table().size() << " variables, " << session.store.Entries().size() - before
              << " given their default\n";
    return 0;
}

std::optional<Options> Parse(int argc, char** argv, int& exitCode) {
    Options options;
    bool optionsDone = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsDone && arg == "--") {
            optionsDone = true;
        } else if (!optionsDone && (arg == "-h" || arg == "--help")) {
            std::cout << Usage;
            exitCode = 0;
            return std::nullopt;
        } else if (!optionsDone && arg == "--data-dir") {
            if (i + 1 >= argc) {
                exitCode = BadInput("--data-dir needs a folder");
                return std::nullopt;
            }
            options.dataDir = argv[++i];
            options.dataDirGiven = true;
        } else if (!optionsDone && arg.rfind("--data-dir=", 0) == 0) {
            options.dataDir = arg.substr(11);
            options.dataDirGiven = true;
        } else if (!optionsDone && arg == "--json") {
            options.json = true;
        } else if (!optionsDone && arg == "--force") {
            options.force = true;
        } else if (!optionsDone && arg.rfind("--", 0) == 0) {
            exitCode = BadInput("unknown option " + arg + "\n" + Usage);
            return std::nullopt;
        } else {
            options.words.push_back(arg);
        }
    }
    // An empty folder given (an unset variable in a script) must not mean the real save.
    if (options.dataDirGiven && options.dataDir.empty()) {
        exitCode = BadInput("--data-dir needs a folder; it was given an empty one");
        return std::nullopt;
    }
    if (!options.dataDirGiven) options.dataDir = engine::DataFolder::Path();
    return options;
}

int Run(int argc, char** argv) {
    int exitCode = 0;
    auto parsed = Parse(argc, argv, exitCode);
    if (!parsed) return exitCode;
    const Options& o = *parsed;
    if (o.words.empty()) return BadInput(std::string("no command given\n") + Usage);

    const std::string& command = o.words[0];
    const std::size_t args = o.words.size() - 1;
    struct Shape {
        const char* name;
        std::size_t args;
        bool usesStore;
    };
    static constexpr Shape shapes[] = {{"dump", 0, true}, {"get", 1, true},      {"set", 2, true},
                                       {"seed", 0, true}, {"encrypt", 1, false}, {"decrypt", 1, false}};
    const Shape* shape = nullptr;
    for (const auto& s : shapes)
        if (command == s.name) shape = &s;
    if (!shape) return BadInput("unknown command \"" + command + "\"\n" + Usage);
    if (args != shape->args)
        return BadInput(command + " takes " + std::to_string(shape->args) + " argument(s), got " +
                        std::to_string(args) + "\n" + Usage);
    if (o.json && command != "dump") return BadInput("--json goes with dump only");
    if (o.force && command != "set") return BadInput("--force goes with set only");

    if (command == "encrypt") {
        std::cout << AES::Encrypt(o.words[1]) << "\n";
        return 0;
    }
    if (command == "decrypt") {
        auto text = AES::TryDecrypt(o.words[1]);
        if (!text) return BadInput("not cipher text: it must be Base64 of whole 32-byte blocks");
        std::cout << *text << "\n";
        return 0;
    }

    std::error_code ec;
    if (command == "seed") {
        std::filesystem::create_directories(o.dataDir, ec);
        if (ec) return BadInput("cannot create the save folder " + o.dataDir.string() + ": " + ec.message());
    } else if (!std::filesystem::is_directory(o.dataDir, ec)) {
        return BadInput("no save folder at " + o.dataDir.string());
    }
    // The game writes its whole save when it quits: a change made beside it would be lost, or
    // would overwrite its progress. Reading is harmless.
    std::optional<engine::FolderLock> lock;
    if (command == "set" || command == "seed") {
        lock.emplace(o.dataDir);
        if (lock->State() == engine::FolderLock::Result::Busy) {
            std::cerr << "mappora-prefs: Mappora is running with the save folder " << o.dataDir.string()
                      << "; close the game first (dump and get work while it runs)\n";
            return ExitFailed;
        }
    }
    Session session(o.dataDir);
    const std::string file = session.store.File().string();
    switch (session.Open()) {
        case engine::PreferenceStore::LoadResult::Loaded:
            break;
        case engine::PreferenceStore::LoadResult::Refused:
            return BadInput(session.store.LastError());
        case engine::PreferenceStore::LoadResult::Unreadable:
            return BadInput("cannot read the save " + file + "; it was left untouched");
        case engine::PreferenceStore::LoadResult::Salvaged:
            // What still reads is shown; changes wait until the game has repaired it.
            if (command == "dump") Dump(session, o.json);
            return BadInput(session.store.LastError() +
                            "; it was left untouched (the game repairs it and keeps a copy)");
    }

    if (command == "set" || command == "seed") {
        // Adding this build's entries would mix two saves in one file, or drop damaged ones.
        std::size_t readableKeys = 0, unreadable = 0;
        for (const auto& [key, value] : session.store.Entries()) {
            const bool keyReads = AES::TryDecryptText(key).has_value();
            readableKeys += keyReads;
            unreadable += !keyReads || !AES::TryDecryptText(value);
        }
        if (session.store.Entries().size() >= 2 && readableKeys == 0)
            return BadInput("the save " + file + " was written with another key; it was left untouched");
        if (unreadable > 0)
            return BadInput(
                "the save " + file + " has " + std::to_string(unreadable) +
                " entries that cannot be read; it was left untouched (the game repairs it and keeps a copy)");
    }

    if (command == "dump") return Dump(session, o.json);
    if (command == "get") return Get(o.words[1]);
    if (command == "set") return Set(session, o.words[1], o.words[2], o.force);
    return Seed(session);
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file size limit a write fails with EFBIG and is reported, rather than killing the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "mappora-prefs: " << e.what() << "\n";
        return ExitFailed;
    }
}
