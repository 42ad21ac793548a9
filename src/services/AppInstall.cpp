/*
 * Keeps one replaceable install service; Current() falls back to a shared object that does
 * nothing, so callers never get null.
 */
#include "services/AppInstall.h"

namespace {

class NoInstall : public AppInstall {
public:
    bool Offered() const override { return false; }
    void Install() override {}
};

AppInstall* current = nullptr;

}  // namespace

AppInstall& AppInstall::Current() {
    static NoInstall none;
    return current ? *current : none;
}

void AppInstall::SetCurrent(AppInstall* service) {
    current = service;
}
