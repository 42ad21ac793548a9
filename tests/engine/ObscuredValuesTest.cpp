#include "engine/platform/ObscuredValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

std::string BytesOf(const void* p, std::size_t n) {
    return std::string(static_cast<const char*>(p), n);
}

TEST(ObscuredValues, ValuesRoundTripAndMissOnAbsentOrOtherType) {
    engine::ObscuredValues values("gameVars");
    values.SetInt("min", std::numeric_limits<int>::min());
    values.SetInt("max", std::numeric_limits<int>::max());
    values.SetBool("flag", true);
    values.SetFloat("half", 0.5f);
    values.SetString("text", std::string("with\0nul and more than eight bytes", 34));
    values.SetString("empty", "");

    EXPECT_EQ(values.GetInt("min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(values.GetInt("max", 0), std::numeric_limits<int>::max());
    EXPECT_TRUE(values.GetBool("flag", false));
    EXPECT_EQ(values.GetFloat("half", 0), 0.5f);
    EXPECT_EQ(values.GetString("text", ""), std::string("with\0nul and more than eight bytes", 34));
    EXPECT_EQ(values.GetString("empty", "fallback"), "");

    EXPECT_EQ(values.GetInt("absent", -7), -7);
    EXPECT_EQ(values.GetInt("half", -7), -7);  // a float is not an int
    EXPECT_EQ(values.GetString("min", "fb"), "fb");

    values.DeleteKey("min");
    EXPECT_FALSE(values.HasKey("min"));
    values.Clear();
    EXPECT_EQ(values.Count(), 0u);
}

TEST(ObscuredValues, NothingSitsInMemoryAsWritten) {
    engine::ObscuredValues values("gameVars");
    const int coins = 987654;
    values.SetInt("Coins", coins);
    values.SetString("Hero", "Postman_default");
    EXPECT_NE(values.RawBytes("Coins"), BytesOf(&coins, sizeof coins));
    EXPECT_EQ(values.RawBytes("Hero")->find("Postman"), std::string::npos);

    // A fresh salt per write: the same value twice leaves different bytes, and still reads.
    const auto before = values.RawBytes("Coins");
    values.SetInt("Coins", coins);
    EXPECT_NE(values.RawBytes("Coins"), before);
    EXPECT_EQ(values.GetInt("Coins", 0), coins);
}

}  // namespace
