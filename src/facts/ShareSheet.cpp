#include "facts/ShareSheet.h"

#include <cstdlib>

#include "engine/platform/Log.h"
#include "facts/ViewSharePanel.h"

namespace {
ShareSheet* current = nullptr;
}  // namespace

ShareSheet& ShareSheet::Current() {
    if (!current) {
        engine::Log::Error("share: the platform set no share sheet");
        std::abort();
    }
    return *current;
}

void ShareSheet::SetCurrent(ShareSheet* sheet) {
    current = sheet;
}

bool SimulatedShareSheet::Share(const Request& request) {
    last = request;
    ++count;
    if (setClipboard && !setClipboard(request.text))
        engine::Log::Warning("share: the clipboard could not be set");
    engine::Log::Info("share: \"" + request.title + "\" " + request.text + " with " + request.file);
    if (ViewSharePanel* panel = ViewSharePanel::Instance()) panel->ShowRequest(request);
    return true;
}
