#include "GameComponents.h"

#include "engine/ui/Layout.h"
#include "flow/ButtonActivePassive.h"
#include "flow/ButtonSubMenu.h"
#include "flow/CanvasMainInstant.h"
#include "flow/DisableObjectSeconds.h"
#include "flow/PointerButton.h"

void RegisterGameComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<ButtonActivePassive>();
    r.Register<ButtonSubMenu>();
    r.Register<CanvasMainInstant>();
    r.Register<DisableObjectSeconds>();
    r.Register<PointerButton>();
}
