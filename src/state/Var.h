// Var<T>: one persistent variable of the game (T is int, bool, float or std::string). It keeps
// its current value in a per-type in-memory cache that holds values scrambled, and writes
// every assignment through to EncryptedPrefs at once; reads never touch the store. The
// registry Vars declares every variable of the game; other code reads
// `Vars::Coins.Value()` and writes `Vars::Coins.SetValue(5)`. The store is flushed by the
// engine at the end of the frame, or by callers that ask for it. A stored value that does
// not decipher, or does not read as a T, is replaced by the default (not by a zero).
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/platform/Event.h"
#include "engine/platform/Log.h"
#include "engine/platform/ObscuredValues.h"
#include "state/EncryptedPrefs.h"

template <class T>
class Var {
public:
    static constexpr bool Supported = std::is_same_v<T, int> || std::is_same_v<T, bool> ||
                                      std::is_same_v<T, float> || std::is_same_v<T, std::string>;

    // Loads the value from the store, or seeds the default there when the store has none.
    Var(std::string name, T defaultValue) : name(std::move(name)), defaultValue(std::move(defaultValue)) {
        LoadAlone();
    }

    // A variable declared now and loaded on first use through `build` (the registry's Init).
    struct Deferred {};
    Var(Deferred, std::string name, T defaultValue, void (*build)())
        : name(std::move(name)), defaultValue(std::move(defaultValue)), build(build) {}

    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;

    // The cached value, or the default when the cache has none.
    T Value() const {
        EnsureLoaded();
        if constexpr (std::is_same_v<T, int>)
            return Cache().GetInt(name, defaultValue);
        else if constexpr (std::is_same_v<T, bool>)
            return Cache().GetBool(name, defaultValue);
        else if constexpr (std::is_same_v<T, float>)
            return Cache().GetFloat(name, defaultValue);
        else if constexpr (std::is_same_v<T, std::string>)
            return Cache().GetString(name, defaultValue);
        else {
            engine::Log::Error("Not supported type!");
            return defaultValue;
        }
    }

    // Writes the store and the cache, then raises OnUpdate; also when the value is unchanged.
    void SetValue(const T& value) {
        EnsureLoaded();
        Write(value);
    }

    const std::string& Name() const { return name; }
    const T& DefaultValue() const { return defaultValue; }

    // Raised with the new value after every assignment.
    engine::Event<const T&> OnUpdate;

    // Clears the cache of this value type, deletes every entry of the store and flushes it.
    static void Reset() {
        Cache().Clear();
        EncryptedPrefs::DeleteAll();
        EncryptedPrefs::Save();
    }

    // The cache shared by every variable of type T, named "gameVars" like the others.
    static engine::ObscuredValues& Cache() {
        static engine::ObscuredValues cache("gameVars");
        return cache;
    }

    enum class Loaded {
        Stored,    // the stored value
        Seeded,    // there was none: the default, now stored
        Reseeded,  // the stored one could not be read as a T: the default, now stored
    };
    // Loads (again) from the store: the registry's way to build or rebuild this variable.
    // Says nothing: the registry names every value it had to re-seed in one line.
    Loaded Load() {
        loaded = true;
        std::string text;
        const auto stored = EncryptedPrefs::Read(name, text);
        if (stored == EncryptedPrefs::Stored::Missing) {
            Write(defaultValue);
            return Loaded::Seeded;
        }
        const bool readable = stored == EncryptedPrefs::Stored::Text;
        if constexpr (std::is_same_v<T, int>) {
            int v = 0;
            if (readable && EncryptedPrefs::ParseInt(text, v)) {
                Cache().SetInt(name, v);
                return Loaded::Stored;
            }
        } else if constexpr (std::is_same_v<T, bool>) {
            bool v = false;
            if (readable && EncryptedPrefs::ParseBool(text, v)) {
                Cache().SetBool(name, v);
                return Loaded::Stored;
            }
        } else if constexpr (std::is_same_v<T, float>) {
            float v = 0;
            if (readable && EncryptedPrefs::ParseFloat(text, v)) {
                Cache().SetFloat(name, v);
                return Loaded::Stored;
            }
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (readable) {
                Cache().SetString(name, text);
                return Loaded::Stored;
            }
        } else {
            engine::Log::Error("Not supported type!");
            return Loaded::Stored;
        }
        // A value that cannot be read starts again from the default, not from a zero.
        Write(defaultValue);
        return Loaded::Reseeded;
    }

private:
    void EnsureLoaded() const {
        if (loaded) return;
        if (build) build();
        // The registry builds every variable; one outside it loads itself.
        if (!loaded) const_cast<Var*>(this)->LoadAlone();
    }

    void LoadAlone() {
        if (Load() == Loaded::Reseeded)
            engine::Log::Warning("Saved value of \"" + name +
                                 "\" cannot be read; it starts from its default.");
    }

    void Write(const T& value) {
        if constexpr (std::is_same_v<T, int>) {
            EncryptedPrefs::SetInt(name, value);
            Cache().SetInt(name, value);
        } else if constexpr (std::is_same_v<T, bool>) {
            EncryptedPrefs::SetBool(name, value);
            Cache().SetBool(name, value);
        } else if constexpr (std::is_same_v<T, float>) {
            EncryptedPrefs::SetFloat(name, value);
            Cache().SetFloat(name, value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            EncryptedPrefs::SetString(name, value);
            Cache().SetString(name, value);
        } else {
            engine::Log::Error("Not supported type!");
        }
        OnUpdate.Raise(value);
    }

    std::string name;
    T defaultValue;
    void (*build)() = nullptr;
    bool loaded = false;
};
