// Easing curves for tweens. The default of every tween is OutQuad.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    OutBounce, OutElastic,
};

// Maps linear progress t in [0, 1] to eased progress (overshoots for Back and Elastic).
float Evaluate(Ease ease, float t);

}  // namespace engine
