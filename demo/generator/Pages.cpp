#include "Pages.h"

namespace demo {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kCell = "</td><td>";
constexpr const char* kHighlightedCell = "</td><td style=\"background:#5f5\">";

std::string Head(const std::string& title) {
    std::string h = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
    h += kCrLf;
    h += "<html>";
    h += kCrLf;
    h += "<head>";
    h += kCrLf;
    h += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">";
    h += kCrLf;
    h += "<title>" + title + "</title>";
    h += kCrLf;
    h += "</head>";
    h += kCrLf;
    return h;
}

std::string FacultyHeading(const University& u, const Specialty& s) {
    return s.faculty < 0 ? std::string()
                         : " (факультет: " + u.faculties[std::size_t(s.faculty)] + ")";
}

}  // namespace

std::string PageFileName(const Specialty& s) {
    return "p" + std::to_string(s.page) + ".html";
}

std::string PageHref(const Specialty& s) {
    return "./" + PageFileName(s);
}

std::string CataloguePage(const University& u) {
    std::string p = Head("Вступ 2010 — " + u.name);
    p += "<body>";
    p += kCrLf;
    p += "<h1>" + u.name + "</h1>";
    p += kCrLf;
    p += "<p>Вступна кампанія 2010 року. Денна форма навчання, освітньо-кваліфікаційний рівень "
         "«бакалавр». Дані станом на 05.08.2010.</p>";
    p += kCrLf;
    p += "<table class=\"specialties\" border=\"1\" cellpadding=\"3\">";
    p += kCrLf;
    p += "<thead><tr><th>Спеціальність</th><th>Ліцензований обсяг</th>"
         "<th>Держзамовлення</th><th>Подано заяв</th></tr></thead>";
    p += kCrLf;
    p += "<tbody>";
    p += kCrLf;
    for (const auto& s : u.specialties) {
        p += "<tr><td><a href=\"" + PageHref(s) + "\">" + s.name + "</a>";
        if (s.faculty >= 0)
            p += "<br>Факультет: " + u.faculties[std::size_t(s.faculty)];
        p += kCell + std::to_string(s.total) + kCell + std::to_string(s.budget) + kCell +
             std::to_string(s.rows.size()) + "</td></tr>";
        p += kCrLf;
    }
    p += "</tbody></table>";
    p += kCrLf;
    p += "<p>Списки вступників оновлюються щодня.</p>";
    p += kCrLf;
    p += "</body>";
    p += kCrLf;
    p += "</html>";
    p += kCrLf;
    return p;
}

std::string ListPage(const University& u, const Specialty& s) {
    std::string p = Head(s.name + " — " + u.name);
    p += "<body>";
    p += kCrLf;
    p += "<h2>" + u.name + "</h2>";
    p += kCrLf;
    p += "<h3>" + s.name + FacultyHeading(u, s) + "</h3>";
    p += kCrLf;
    p += "<p>Ліцензований обсяг: " + std::to_string(s.total) +
         ", держзамовлення: " + std::to_string(s.budget) +
         ", подано заяв: " + std::to_string(s.rows.size()) + ".</p>";
    p += kCrLf;
    p += "<table class=\"list\" border=\"1\" cellpadding=\"2\">";
    p += kCrLf;
    p += "<thead><tr><th>№</th><th>Прізвище, ім'я, по батькові</th><th>Бал</th>"
         "<th>Пріоритет</th><th>Атестат</th><th>Оригінал</th><th>Пільги</th><th>Курси</th>"
         "<th>Цільове</th><th>Стан</th></tr></thead>";
    p += kCrLf;
    p += "<tbody>";
    int number = 0;
    for (const auto& row : s.rows) {
        const auto& a = u.applicants[std::size_t(row.applicant)];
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
        for (int c = 1; c < 10; ++c)
            p += (row.highlighted[std::size_t(c)] ? kHighlightedCell : kCell) + cells[c];
        p += "</td></tr>";
        if (row.lineBreakAfter)
            p += kCrLf;
    }
    p += "</tbody></table>";
    p += kCrLf;
    p += "<p><a href=\"i2010i134.html\">До переліку спеціальностей</a></p>";
    p += kCrLf;
    p += "</body>";
    p += kCrLf;
    p += "</html>";
    p += kCrLf;
    return p;
}

}  // namespace demo
