// LetterPanelPreview: a development aid that fills a letter panel with a word at start and
// enters its first letters, so the letter grid can be looked at (--layout
// quiz/letters/Preview --screenshot) without playing to a Letters level.
#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "quiz/AnswearContainerLogoLetters.h"

class LetterPanelPreview : public engine::ComponentT<LetterPanelPreview> {
public:
    static constexpr const char* kTypeName = "LetterPanelPreview";

    AnswearContainerLogoLetters* panel = nullptr;
    std::string word;
    int entered = 0;  // how many of the word's letters to enter, right ones

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("panel", panel);
        v.Field("word", word);
        v.Field("entered", entered);
    }
    void Start() override;
};
