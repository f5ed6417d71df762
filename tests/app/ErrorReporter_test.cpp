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
        {"Cannot open file \"/x/in1.txt\". No such file or directory",
         "Cannot open file \"/x/in1.txt\". No such file or directory."},
        {"'-' is not a valid integer value", "'-' is not a valid integer value."},
        {"Stream write error", "Stream write error."},
        {"Already stopped.", "Already stopped."},
        {"Bang!", "Bang!"},  // '!' sorts before '.'
        {"List,", "List,"},  // ',' sorts before '.'
        {"Dash-", "Dash-"},  // '-' sorts before '.'
        {"Trailing blank ", "Trailing blank "},
        {"Path /", "Path /."},  // '/' sorts after '.'
        {"Code 5", "Code 5."},
        {"Ends in a quote \"", "Ends in a quote \""},
        {"Помилка читання", "Помилка читання."},
        {"", ""},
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
