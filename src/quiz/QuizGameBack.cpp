#include "quiz/QuizGameBack.h"

#include <algorithm>

void QuizGameBack::ApplyBack(int level) {
    for (auto* b : backs)
        if (b) b->SetActive(false);
    if (backs.empty()) return;
    // A zero or negative period would divide by zero; it is read as "change every level".
    const int period = std::max(1, changeEveryLevel);
    const int index = std::max(0, (level - 1) / period) % static_cast<int>(backs.size());
    if (backs[static_cast<std::size_t>(index)]) backs[static_cast<std::size_t>(index)]->SetActive(true);
}
