#include <gtest/gtest.h>

#include "GameComponents.h"
#include "engine/ui/Layout.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using ShippedLayoutsTest = testing_support::EngineFixture;

// Every layout the game ships must load without a single problem.
TEST_F(ShippedLayoutsTest, EveryLayoutLoadsCleanly) {
    RegisterGameComponents();
    auto names = engine->GetResources().List("layouts", {".json"});
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        const auto* layout = engine->GetResources().Load<LayoutAsset>(name);
        ASSERT_NE(layout, nullptr) << name;
        std::vector<std::string> errors;
        auto tree = Layouts::Build(*layout, errors);
        EXPECT_NE(tree, nullptr) << name;
        for (const auto& e : errors) ADD_FAILURE() << e;
    }
}

}  // namespace
