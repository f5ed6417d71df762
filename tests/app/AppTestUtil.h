#pragma once
// Fixtures for the window's tests: the canned site of tests/support and a reporter that
// captures what would be shown.

#include <QString>
#include <vector>

#include "app/ErrorReporter.h"
#include "support/SitePages.h"

namespace vr::test {

class CapturedReports {
  public:
    std::vector<QString> texts;
    ErrorReporter Reporter() {
        return [this](const QString& text) { texts.push_back(text); };
    }
};

}  // namespace vr::test
