#include "services/ExternalLink.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"

bool ExternalLink::Open(const std::string& url) {
    if (url.empty()) return false;
    if (!engine::Engine::Exists()) return false;
    engine::Backend& backend = engine::Engine::Current().GetBackend();
    if (backend.OpenURL(url)) return true;
    const bool copied = backend.SetClipboardText(url);
    engine::Log::Warning("could not open " + url + (copied ? "; copied to the clipboard" : ""));
    OnOpenFailed.Raise(url, copied);
    return false;
}
