#include "engine/audio/AudioSource.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterEngineComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<Image>();
    r.Register<Text>();
    r.Register<Button>();
    r.Register<CanvasGroup>();
    r.Register<Mask>();
    r.Register<LayoutElement>();
    r.Register<HorizontalLayoutGroup>();
    r.Register<VerticalLayoutGroup>();
    r.Register<GridLayoutGroup>();
    r.Register<ScrollRect>();
    r.Register<InputField>();
    r.Register<AnimationPlayer>();
    r.Register<Animator>();
    r.Register<AudioSource>();
}

}  // namespace engine
