// The engine fixture with the saved variables read from its store, the game's components
// registered and the language service started afresh, for the services and economy tests.
#pragma once

#include "GameComponents.h"
#include "engine/platform/Log.h"
#include "services/Localization.h"
#include "state/Vars.h"
#include "support/EngineFixture.h"

class ServicesFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterGameComponents();
        Vars::Reload();
        Localization::Reset();
    }
    void TearDown() override {
        Localization::Reset();
        EngineFixture::TearDown();
    }
};

// Sets an environment variable for the length of a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old, had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::string previous;
    bool had = false;
};
