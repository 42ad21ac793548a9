// DisableObjectSeconds: switches its own object off seven seconds after its first frame
// (short-lived hints and notices).
#pragma once

#include "engine/scene/GameObject.h"

class DisableObjectSeconds : public engine::ComponentT<DisableObjectSeconds> {
public:
    static constexpr const char* kTypeName = "DisableObjectSeconds";
    static constexpr float kSeconds = 7;
    void Start() override { StartCoroutine(Run()); }

private:
    engine::Routine Run() {
        co_await engine::WaitSeconds(kSeconds);
        gameObject().SetActive(false);
    }
};
