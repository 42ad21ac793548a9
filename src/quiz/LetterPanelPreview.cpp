#include "quiz/LetterPanelPreview.h"

#include <vector>

void LetterPanelPreview::Start() {
    if (!panel) return;
    panel->SetAnswear(word);
    std::vector<std::string> letters;
    AnswearContainerLogoLetters::SplitCharacters(panel->AnswearValue(), letters);
    int done = 0;
    for (const auto& letter : letters) {
        if (done >= entered) break;
        if (letter == " ") continue;
        for (AnswearLetter* tile : panel->allLetters)
            if (tile->idValue.first >= 0 && tile->IsVisible() && tile->idValue.second == letter) {
                panel->OnLetterClick(tile);
                break;
            }
        ++done;
    }
}
