#pragma once
// The demo site's pages as UTF-8 HTML: the catalogue page and one applicant-list page per
// specialty, in the table shapes the program reads.

#include <string>

#include "University.h"

namespace demo {

std::string CataloguePage(const University& u);
std::string ListPage(const University& u, const Specialty& s);

// "./p<page>.html", the link of a catalogue row.
std::string PageHref(const Specialty& s);
std::string PageFileName(const Specialty& s);

}  // namespace demo
