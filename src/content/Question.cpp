#include "content/Question.h"

#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

Question::Question(::LevelType levelType, std::vector<Geography::Record> countries) : _levelType(levelType) {
    if (countries.empty()) {
        engine::Log::Error("Question: made without a country");
        return;
    }
    _country = std::move(countries.front());
    _fakes.assign(std::make_move_iterator(countries.begin() + 1), std::make_move_iterator(countries.end()));
}

void Question::RandomizeFakes() {
    const int n = static_cast<int>(_fakes.size());
    if (n < 2) return;
    for (int k = 0; k < 2 * n; ++k) {
        int a = engine::Random::Range(1, n);
        std::swap(_fakes[0], _fakes[static_cast<std::size_t>(a)]);
    }
}
