// The Russian noun form that agrees with a count.

#include "session/RussianPlural.h"

#include <gtest/gtest.h>

#include <utility>

namespace vr {
namespace {

// The last digit picks the form: 1 the first, 2 to 4 the second, others the third. Endings 11 to
// 14 override it: 21 gives "строка", but 111 and 1012 give "строк".
TEST(RussianPlural, CountsAgreeWithTheirNoun) {
    const std::pair<std::size_t, const char*> cases[] = {
        {0, "0 строк"},       {1, "1 строка"},   {2, "2 строки"},    {4, "4 строки"},
        {5, "5 строк"},       {11, "11 строк"},  {12, "12 строк"},   {14, "14 строк"},
        {21, "21 строка"},    {22, "22 строки"}, {111, "111 строк"}, {1001, "1001 строка"},
        {1012, "1012 строк"},
    };
    for (const auto& [count, expected] : cases) {
        EXPECT_EQ(CountWithNoun(count, "строка", "строки", "строк"), expected) << count;
    }
}

}  // namespace
}  // namespace vr
