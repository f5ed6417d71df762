#pragma once
// Canned admissions-site pages for tests without a network: a page source that counts its
// fetches, and catalogue and list pages built from readable UTF-8.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "site/PageSource.h"
#include "support/ListLines.h"
#include "text/Cp1251.h"
#include "text/ListPane.h"

namespace vr::test {

inline const std::string kRoot = "http://site.test";
inline const std::string kCatalogueAddress = kRoot + "/2010/i2010i134.html";

// Pages by address; any other address fails as a fetch that never got a body does.
class FakePages {
  public:
    std::map<std::string, std::string> pages;
    std::vector<std::string> requests;

    PageSource Source() {
        return [this](const std::string& address) {
            requests.push_back(address);
            const auto found = pages.find(address);
            if (found == pages.end()) {
                throw std::runtime_error("Cannot load page \"" + Cp1251ToUtf8(address) +
                                         "\": connection refused");
            }
            return found->second;
        };
    }
    int Count() const { return static_cast<int>(requests.size()); }
};

struct CatalogueRow {
    std::string name;     // UTF-8
    std::string faculty;  // UTF-8
    std::string total;    // cell texts as they stand on the page
    std::string budget;
};

// A catalogue page; row i links to "./p<i>.html".
inline std::string CataloguePage(const std::vector<CatalogueRow>& rows) {
    std::string page = "<html><body><table><thead><tr><th>x</th></tr></thead><tbody>\r\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CatalogueRow& row = rows[i];
        page += "<tr><td><a href=\"./p" + std::to_string(i) + ".html\">" + row.name +
                "</a><br>Факультет: " + row.faculty + "</td><td>" + row.total + "</td><td>" +
                row.budget + "</td><td>7</td></tr>\r\n";
    }
    page += "</tbody></table></body></html>";
    return Utf8ToCp1251(page);
}

// Entries "Спеціальність i" of "Факультет i" with total 100 + i and budget 10 + i.
inline std::vector<CatalogueRow> NumberedRows(int count) {
    std::vector<CatalogueRow> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({"Спеціальність " + std::to_string(i), "Факультет " + std::to_string(i),
                        std::to_string(100 + i), std::to_string(10 + i)});
    }
    return rows;
}

struct Applicant {
    std::string number, name, score;  // UTF-8
};

// An applicant-list page: ten cells a row (number, name, score, seven more).
inline std::string ListPage(const std::vector<Applicant>& applicants) {
    std::string page = "<html><body><table><thead><tr><th>#</th></tr></thead><tbody>";
    for (const Applicant& a : applicants) {
        page += "<tr><td>" + a.number + "</td><td>" + a.name + "</td><td>" + a.score +
                "</td><td>A</td><td>B</td><td>C</td><td>D</td><td>E</td><td>F</td><td>G</td>"
                "</tr>";
    }
    page += "\r\n</tbody></table></body></html>";
    return Utf8ToCp1251(page);
}

}  // namespace vr::test
