#include "Ferun/Core/CaseInsensitiveLess.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using ferun::core::CaseInsensitiveLess;

TEST(CaseInsensitiveLessTest, OrdersByFoldedBytesWithTheShorterTextFirst)
{
    const CaseInsensitiveLess less;
    EXPECT_TRUE(less("abc", "ABD"));
    EXPECT_FALSE(less("ABD", "abc"));
    EXPECT_FALSE(less("Name", "name"));
    EXPECT_FALSE(less("name", "Name"));
    EXPECT_TRUE(less("ab", "abc"));
    EXPECT_FALSE(less("abc", "ab"));
    // Bytes compare unsigned: a byte above 127 comes after every letter.
    EXPECT_TRUE(less("z", "\xc3\xa9"));
    // "_" lies between the upper and the lower case letters; folded, letters come after it.
    EXPECT_TRUE(less("_", "A"));

    std::map<std::string, int, CaseInsensitiveLess> data;
    data["humanPlayerCount"] = 1;
    data["HUMANPLAYERCOUNT"] = 2;
    EXPECT_EQ(data.size(), 1u);
    EXPECT_EQ(data.at("HumanPlayerCount"), 2);
}
