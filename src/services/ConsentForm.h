// ConsentForm: the consent service's privacy-options form as the settings screen sees it:
// whether the player's region needs consent at all, loading the form and showing it. Each
// request calls back once, on the main thread, unless `owner` (the component that asked) is
// destroyed first. No form is set on a platform without one; the
// settings then show no privacy options.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Component;
}

class ConsentForm {
public:
    using Callback = std::function<void(std::optional<std::string> error)>;
    virtual ~ConsentForm() = default;

    // False when the consent status says no consent is required.
    virtual bool ConsentRequired() const = 0;
    // `loaded` comes once: with an error when no form could be loaded.
    virtual void Load(const engine::Component& owner, Callback loaded) = 0;
    // Shows the loaded form; `dismissed` comes once when the player closed it.
    virtual void Show(const engine::Component& owner, Callback dismissed) = 0;

    static ConsentForm* Current() { return current; }
    static void SetCurrent(ConsentForm* form) { current = form; }

private:
    static inline ConsentForm* current = nullptr;
};
