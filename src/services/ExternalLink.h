// ExternalLink: opens web and mail addresses (privacy pages, the support mail, the store
// page) in the system's address handler. Where the handler refuses (none installed, no
// desktop session) the address is copied to the clipboard and announced, so an AddressNotice
// on screen shows it to the player: a link never fails silently.
#pragma once

#include <string>

#include "engine/platform/Event.h"

class ExternalLink {
public:
    // Whether the system took the address. On failure OnOpenFailed is raised with it.
    static bool Open(const std::string& url);
    // Raised with the address and whether it reached the clipboard.
    static inline engine::Event<const std::string&, bool> OnOpenFailed;
};
