// ProgressLauncher: buttons that open the progress map, the fact card and the fact list from
// the development layout dev/progress (screenshots and scripts of these screens on their own).
// With refreshTimetable (layouts without the opening sequence) an opening first runs the fact
// timetable's refresh while nothing is scheduled. The main menu uses it for its progress button.
#pragma once

#include "engine/ui/Button.h"

class ProgressLauncher : public engine::ComponentT<ProgressLauncher> {
public:
    static constexpr const char* kTypeName = "ProgressLauncher";

    engine::Button* btnProgress = nullptr;
    engine::Button* btnCard = nullptr;
    engine::Button* btnList = nullptr;
    bool refreshTimetable = false;

    ProgressLauncher() { traits |= kPassive; }

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("btnProgress", btnProgress);
        v.Field("btnCard", btnCard);
        v.Field("btnList", btnList);
        v.Field("refreshTimetable", refreshTimetable);
    }
    void Awake() override;

private:
    engine::Connections connections;
};
