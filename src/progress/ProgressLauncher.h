// ProgressLauncher: buttons that open the progress map, the fact card and the fact list from
// the development layout dev/progress (screenshots and scripts of these screens on their own).
// Its first opening runs the fact timetable's refresh, which the game's opening sequence runs.
#pragma once

#include "engine/ui/Button.h"

class ProgressLauncher : public engine::ComponentT<ProgressLauncher> {
public:
    static constexpr const char* kTypeName = "ProgressLauncher";

    engine::Button* btnProgress = nullptr;
    engine::Button* btnCard = nullptr;
    engine::Button* btnList = nullptr;

    ProgressLauncher() { traits |= kPassive; }
    ProgressLauncher(const ProgressLauncher& other)
        : ComponentT(other), btnProgress(other.btnProgress), btnCard(other.btnCard), btnList(other.btnList) {}

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("btnProgress", btnProgress);
        v.Field("btnCard", btnCard);
        v.Field("btnList", btnList);
    }
    void Awake() override;
};
