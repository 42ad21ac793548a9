#include "economy/CoinsMapper.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "engine/Engine.h"
#include "engine/tweens/Tweens.h"
#include "services/SoundManager.h"
#include "state/Vars.h"

bool CoinsMapper::ChangeByValue(int value) {
    const long long sum = static_cast<long long>(Vars::Coins.Value()) + value;
    if (sum < 0) return false;
    // A balance past the 32-bit range would wrap to a negative one; it stops at the top instead.
    const int coins = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
    Vars::Coins.SetValue(coins);
    OnCoinsUpdated.Raise(coins);
    return true;
}

bool CoinsMapper::Pay(int value) {
    if (!ChangeByValue(value)) return false;
    if (SoundManager* sm = SoundManager::instance; sm && value > 0 && sm->CoinsPaid) sm->Play(sm->CoinsPaid);
    return true;
}

CoinsMapper::~CoinsMapper() {
    if (tweener && engine::Engine::Exists()) engine::Tweens::Current().Kill(tweener);
}

void CoinsMapper::Awake() {
    textCoins->SetText(std::to_string(Vars::Coins.Value()));
    subscription = OnCoinsUpdated.Add([this](int coins) { OnUpdated(coins); });
}

void CoinsMapper::OnUpdated(int coins) {
    auto& tweens = engine::Tweens::Current();
    if (tweener && tweens.IsRunning(tweener)) tweens.Kill(tweener, true);  // jump to its end first
    tweener = 0;
    const std::string& shown = textCoins->text;
    int parsed = 0;
    auto r = std::from_chars(shown.data(), shown.data() + shown.size(), parsed);
    tweenValue = r.ec == std::errc() ? parsed : 0;
    engine::Text* text = textCoins;
    tweener = engine::Tweens::Number(*this, static_cast<float>(tweenValue), static_cast<float>(coins),
                                     kAnimationSeconds,
                                     [this, text](float v) {
                                         tweenValue = static_cast<int>(std::lround(v));
                                         text->SetText(std::to_string(tweenValue));
                                     })
                  .OnComplete([this, text, coins] {
                      // Exact even where a float cannot hold every whole number.
                      tweenValue = coins;
                      text->SetText(std::to_string(coins));
                  })
                  .Id();
}
