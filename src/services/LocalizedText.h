// LocalizedText: a text element whose content is a localisation key. It looks the key up
// when enabled and again after every language change, so a layout names keys and shows the
// current language. Code may set the fill-ins for "*" and "+" (a number, a name); the text
// may choose words by them (TextTemplate).
#pragma once

#include <string>

#include "engine/platform/Event.h"
#include "engine/ui/Text.h"
#include "services/TextTemplate.h"

class LocalizedText : public engine::ComponentT<LocalizedText> {
public:
    static constexpr const char* kTypeName = "LocalizedText";

    std::string key;
    engine::Text* text = nullptr;  // own Text when not set
    std::string star;              // replaces every "*" when not empty
    std::string plus;              // replaces every "+" when not empty

    LocalizedText() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetKey(std::string value);
    void SetArgs(std::string starValue, std::string plusValue = {});
    // Looks the key up again and writes the text.
    void Refresh();

    // The localized text of `key` with its fill-ins; an empty fill-in leaves its mark as written.
    static std::string Format(const std::string& key, const TextArg& star, const TextArg& plus = {});
    // The same for a text already looked up, in the current language. `unresolved` as in
    // TextTemplate::Fill.
    static std::string FormatText(const std::string& text, const TextArg& star, const TextArg& plus,
                                  std::string* unresolved = nullptr);

private:
    engine::Connection subscription;
};
