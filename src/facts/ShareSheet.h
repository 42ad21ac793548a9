// ShareSheet: the platform's share sheet (title, subject, text and one attached file), used by
// the fact card and the fact list. The platform (app/, web/) sets the one in use; the desktop
// has none and sets a SimulatedShareSheet: it puts the text on the clipboard (through a hook
// the desktop program sets) and shows ViewSharePanel with what would have been shared.
#pragma once

#include <functional>
#include <string>

class ShareSheet {
public:
    struct Request {
        std::string title, subject, text, file;
    };
    virtual ~ShareSheet() = default;
    // False when the sheet could not be opened.
    virtual bool Share(const Request& request) = 0;

    // The sheet the platform set; none set is a fault of the program and stops it.
    static ShareSheet& Current();
    static void SetCurrent(ShareSheet* sheet);
};

class SimulatedShareSheet : public ShareSheet {
public:
    // Puts text on the clipboard; the desktop program sets it, false when it failed.
    std::function<bool(const std::string&)> setClipboard;

    bool Share(const Request& request) override;
    const Request& LastRequest() const { return last; }
    int Count() const { return count; }

private:
    Request last;
    int count = 0;
};
