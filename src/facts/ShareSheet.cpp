#include "facts/ShareSheet.h"

#include "engine/platform/Log.h"
#include "facts/ViewSharePanel.h"

namespace {
ShareSheet* current = nullptr;
}  // namespace

ShareSheet& ShareSheet::Current() {
    static SimulatedShareSheet fallback;
    return current ? *current : fallback;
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
