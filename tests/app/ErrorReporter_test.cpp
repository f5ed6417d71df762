#include "app/ErrorReporter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "text/FileIO.h"

namespace vr {
namespace {

struct StopCase {
    const char* message;
    const char* shown;
};

TEST(ErrorText, AddsFullStopOnlyAfterCharactersThatSortAfterIt) {
    const StopCase cases[] = {
        {.message = "Cannot open file \"/x/in1.txt\". No such file or directory",
         .shown = "Cannot open file \"/x/in1.txt\". No such file or directory."},
        {.message = "'-' is not a valid integer value",
         .shown = "'-' is not a valid integer value."},
        {.message = "Stream write error", .shown = "Stream write error."},
        {.message = "Already stopped.", .shown = "Already stopped."},
        {.message = "Bang!", .shown = "Bang!"},  // '!' sorts before '.'
        {.message = "List,", .shown = "List,"},  // ',' sorts before '.'
        {.message = "Dash-", .shown = "Dash-"},  // '-' sorts before '.'
        {.message = "Trailing blank ", .shown = "Trailing blank "},
        {.message = "Path /", .shown = "Path /."},  // '/' sorts after '.'
        {.message = "Code 5", .shown = "Code 5."},
        {.message = "Ends in a quote \"", .shown = "Ends in a quote \""},
        {.message = "Помилка читання", .shown = "Помилка читання."},
        {.message = "", .shown = ""},
    };
    for (const StopCase& c : cases) {
        EXPECT_EQ(ErrorText(c.message), QString::fromUtf8(c.shown)) << c.message;
    }
}

TEST(ErrorCaption, IsTheProgramFileNameWithoutExtension) {
    EXPECT_EQ(ErrorCaption(), QStringLiteral("test_app"));
}

TEST(Guarded, ReportsTheMessageOfAnExceptionOnce) {
    std::vector<QString> shown;
    const ErrorReporter capture = [&](const QString& text) { shown.push_back(text); };
    bool after = false;
    Guarded(capture, [&] {
        throw FileError("Cannot create file \"/r/a.txt\". Permission denied");
        after = true;
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("Cannot create file \"/r/a.txt\". Permission denied."));
    EXPECT_FALSE(after);
}

TEST(Guarded, ReportsAnExceptionOfAnyTypeAndNothingWithoutOne) {
    std::vector<QString> shown;
    const ErrorReporter capture = [&](const QString& text) { shown.push_back(text); };
    int ran = 0;
    Guarded(capture, [&] { ++ran; });
    EXPECT_TRUE(shown.empty());
    Guarded(capture, [] { throw 42; });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("Unexpected failure."));
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace vr
