/*
 * Builds the catalogue page and the list pages as strings, each framed by Head and EndPage with a
 * table between them. PageHref and PageFileName derive a specialty's link and file name from its
 * page number, which ties catalogue rows to the list pages. The text is UTF-8 although Head
 * declares windows-1251, so the caller has to convert it before writing.
 */
#include "Pages.h"

namespace demo {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kCell = "</td><td>";
// Like kCell, this closes the previous cell before opening its own, so a row must open its first
// cell and close its last one separately.
constexpr const char* kHighlightedCell = "</td><td style=\"background:#5f5\">";

// Pages end every line with CR LF, as the site's own server writes them.
void AddLine(std::string& page, const std::string& line) {
    page += line;
    page += kCrLf;
}

std::string Head(const std::string& title) {
    std::string h;
    AddLine(h, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    AddLine(h, "<html>");
    AddLine(h, "<head>");
    AddLine(h, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
    AddLine(h, "<title>" + title + "</title>");
    AddLine(h, "</head>");
    return h;
}

void EndPage(std::string& page) {
    AddLine(page, "</body>");
    AddLine(page, "</html>");
}

// The leading space is part of the result, so a specialty without a faculty leaves no trailing gap
// in the heading.
std::string FacultyHeading(const University& u, const Specialty& s) {
    return s.faculty < 0 ? std::string()
                         : " (факультет: " + u.faculties[std::size_t(s.faculty)] + ")";
}

}  // namespace

// Page 111, for example, gives "p111.html". Page numbers must be unique, or one list page would
// overwrite another.
std::string PageFileName(const Specialty& s) {
    // Appended, not "p" + string: GCC 12 at -O3 misreports that as an overlap.
    std::string name = "p";
    name += std::to_string(s.page);
    name += ".html";
    return name;
}

// The link is relative, so it works only while the catalogue and the list pages share a directory.
std::string PageHref(const Specialty& s) {
    return "./" + PageFileName(s);
}

std::string CataloguePage(const University& u) {
    std::string p = Head("Вступ 2010 — " + u.name);
    AddLine(p, "<body>");
    AddLine(p, "<h1>" + u.name + "</h1>");
    AddLine(p,
            "<p>Вступна кампанія 2010 року. Денна форма навчання, освітньо-кваліфікаційний рівень "
            "«бакалавр». Дані станом на 05.08.2010.</p>");
    AddLine(p, "<table class=\"specialties\" border=\"1\" cellpadding=\"3\">");
    AddLine(p,
            "<thead><tr><th>Спеціальність</th><th>Ліцензований обсяг</th>"
            "<th>Держзамовлення</th><th>Подано заяв</th></tr></thead>");
    AddLine(p, "<tbody>");
    for (const auto& s : u.specialties) {
        // The first cell stays open here because the faculty, if there is one, goes into the same
        // cell after a line break. The kCell that follows closes it.
        p += "<tr><td><a href=\"" + PageHref(s) + "\">" + s.name + "</a>";
        if (s.faculty >= 0)
            p += "<br>Факультет: " + u.faculties[std::size_t(s.faculty)];
        AddLine(p, kCell + std::to_string(s.total) + kCell + std::to_string(s.budget) + kCell +
                       std::to_string(s.rows.size()) + "</td></tr>");
    }
    AddLine(p, "</tbody></table>");
    AddLine(p, "<p>Списки вступників оновлюються щодня.</p>");
    EndPage(p);
    return p;
}

std::string ListPage(const University& u, const Specialty& s) {
    std::string p = Head(s.name + " — " + u.name);
    AddLine(p, "<body>");
    AddLine(p, "<h2>" + u.name + "</h2>");
    AddLine(p, "<h3>" + s.name + FacultyHeading(u, s) + "</h3>");
    AddLine(p, "<p>Ліцензований обсяг: " + std::to_string(s.total) +
                   ", держзамовлення: " + std::to_string(s.budget) +
                   ", подано заяв: " + std::to_string(s.rows.size()) + ".</p>");
    AddLine(p, "<table class=\"list\" border=\"1\" cellpadding=\"2\">");
    AddLine(p,
            "<thead><tr><th>№</th><th>Прізвище, ім'я, по батькові</th><th>Бал</th>"
            "<th>Пріоритет</th><th>Атестат</th><th>Оригінал</th><th>Пільги</th><th>Курси</th>"
            "<th>Цільове</th><th>Стан</th></tr></thead>");
    // No line end is added here, so the first row starts on the same line as the tbody tag.
    p += "<tbody>";
    int number = 0;
    for (const auto& row : s.rows) {
        const auto& a = u.applicants[std::size_t(row.applicant)];
        // The order matches the header columns. extra[i] lands in cells[i + 3], and highlighted
        // uses the same index as cells, so highlighted[5] colours extra[2].
        const std::string cells[10] = {
            std::to_string(++number),
            a.name,
            ScoreText(a.score100),
            row.extra[0],
            row.extra[1],
            row.extra[2],
            row.extra[3],
            row.extra[4],
            row.extra[5],
            row.extra[6],
        };
        p += "<tr><td>" + cells[0];
        // Starts at 1 because cell 0 was written with the row's opening tag; highlighted[0] is
        // therefore not read.
        for (int c = 1; c < 10; ++c)
            p += (row.highlighted[std::size_t(c)] ? kHighlightedCell : kCell) + cells[c];
        p += "</td></tr>";
        // Rows without the flag run on directly into the next one, so a single line of the page
        // may hold several rows.
        if (row.lineBreakAfter)
            p += kCrLf;
    }
    AddLine(p, "</tbody></table>");
    AddLine(p, "<p><a href=\"i2010i134.html\">До переліку спеціальностей</a></p>");
    EndPage(p);
    return p;
}

}  // namespace demo
