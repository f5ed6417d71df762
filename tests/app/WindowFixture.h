#pragma once
// The window over canned pages, as most window tests want it: the pages it fetches, the
// failures it would show, and the window itself. Open makes the window (again), so that a test
// can set pages first; WindowTest opens it over 40 numbered entries before each test.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "AppTestUtil.h"
#include "app/MainWindow.h"
#include "support/SitePages.h"

namespace vr::test {

class WindowFixture {
  public:
    FakePages pages;
    CapturedReports reports;
    std::unique_ptr<TForm1> window;

    // Over a catalogue of `rows`; of `entries` numbered ones (NumberedRows).
    void Open(const std::vector<CatalogueRow>& rows) {
        pages.pages[kCatalogueAddress] = CataloguePage(rows);
        Open();
    }
    void Open(int entries) { Open(NumberedRows(entries)); }
    // Over the pages as they are.
    void Open() { OpenWith(pages.Source()); }
    // Over another page source, e.g. one that watches the fetches.
    void OpenWith(PageSource source) {
        window = std::make_unique<TForm1>(kRoot, std::move(source), reports.Reporter());
    }
};

// For TEST_F: the window open over 40 numbered entries (the start-up preselects 31 and 30).
class WindowTest : public ::testing::Test, public WindowFixture {
  protected:
    void SetUp() override { Open(40); }
};

}  // namespace vr::test
