/*
 * Turns the results of the console commands into output on a std::ostream, as indented JSON or as
 * plain text. The Print functions only format: they compute no figures beyond column widths and
 * sums, keep no state between calls and do not test the stream. List titles and URLs arrive as
 * Windows-1251 bytes and become QString first; from there they go into a JSON tree or into a
 * padded line. Plain-text lines that carry titles, names or paths pass through Printable, while
 * lines made of numbers and fixed words go straight to the stream.
 */
#include "cli/CommandOutput.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

#include "text/Cp1251.h"
#include "text/TerminalText.h"

namespace vr {

namespace fs = std::filesystem;

namespace {

// A line of plain-text output, safe for a terminal.
std::string Printable(const QString& text) {
    // Callers write the line's '\n' after this call, outside the text, so the replacement of
    // control characters cannot touch it.
    return PrintableText(text.toStdString());
}

// For catalogue bytes only. The searched name and the failure messages are read as UTF-8 with
// QString::fromStdString instead; mixing the two up garbles Cyrillic.
QString FromCp1251(std::string_view text) {
    return QString::fromStdU16String(Cp1251ToUtf16(text));
}

// Relies on native() being a narrow string, as on POSIX systems. The bytes are decoded as a file
// name in the system's encoding, not as Windows-1251.
QString FromPath(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// The indented form already ends with a newline, so none is added here.
void PrintJson(const QJsonDocument& document, std::ostream& out) {
    out << document.toJson(QJsonDocument::Indented).toStdString();
}

// A missing value becomes an explicit null rather than a missing key, so a reader of the JSON
// finds the same keys whether or not the figure is known.
QJsonValue Optional(const std::optional<std::int32_t>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// QJsonValue has no constructor for unsigned types, so a size_t passed without the cast would be
// ambiguous between its numeric overloads. The same cast recurs at the other size_t values below.
QJsonValue Optional(const std::optional<std::size_t>& value) {
    return value ? QJsonValue(static_cast<qint64>(*value)) : QJsonValue(QJsonValue::Null);
}

// Declared ahead because StandingJson uses it before its definition.
QJsonArray JsonRow(const std::vector<std::size_t>& values);

// Null stands for "not on this list"; the namesakes are then left out as well, since they are
// written only inside the object.
QJsonValue StandingJson(const std::optional<Standing>& standing,
                        const std::vector<std::size_t>& namesakes) {
    if (!standing) {
        return QJsonValue(QJsonValue::Null);
    }
    return QJsonObject{
        {QStringLiteral("place"), static_cast<qint64>(standing->place)},
        {QStringLiteral("lines"), static_cast<qint64>(standing->lines)},
        {QStringLiteral("above_on_other"), static_cast<qint64>(standing->aboveOnOther)},
        {QStringLiteral("place_if_they_leave"), static_cast<qint64>(standing->placeIfTheyLeave)},
        {QStringLiteral("namesakes"), JsonRow(namesakes)}};
}

// An empty vector gives an empty array, not null.
QJsonArray JsonRow(const std::vector<std::size_t>& values) {
    QJsonArray row;
    for (const std::size_t value : values) {
        row.append(static_cast<qint64>(value));
    }
    return row;
}

}  // namespace

// An entry's index is its position in the span, counted from 0, in both forms. An empty span gives
// an empty JSON array, or just the heading line in plain text.
void PrintCatalogue(std::span<const TSourceSingle> entries, bool json, std::ostream& out) {
    if (json) {
        QJsonArray array;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TSourceSingle& entry = entries[i];
            array.append(QJsonObject{{QStringLiteral("index"), static_cast<qint64>(i)},
                                     {QStringLiteral("title"), FromCp1251(entry.Title)},
                                     {QStringLiteral("total"), entry.Total},
                                     {QStringLiteral("budget"), entry.Budget},
                                     {QStringLiteral("url"), FromCp1251(entry.Url)}});
        }
        PrintJson(QJsonDocument(array), out);
        return;
    }
    // Starts at 5, the length of the heading "title", so the column fits its heading even when the
    // titles are shorter or there are none. Widths are counted in QString units after decoding,
    // which is what arg() pads by.
    qsizetype titleWidth = 5;
    for (const TSourceSingle& entry : entries) {
        titleWidth = std::max(titleWidth, FromCp1251(entry.Title).size());
    }
    // The heading and the entries share this lambda, so their columns cannot drift apart. A
    // positive width aligns right and a negative one left: with titleWidth 12, a title of 8
    // characters gets 4 spaces after it. The URL comes last and needs no padding.
    const auto row = [&](const QString& index, const QString& total, const QString& budget,
                         const QString& title, const QString& url) {
        out << Printable(QStringLiteral("%1  %2  %3  %4  %5")
                             .arg(index, 5)
                             .arg(total, 6)
                             .arg(budget, 6)
                             .arg(title, -static_cast<int>(titleWidth))
                             .arg(url))
            << '\n';
    };
    row(QStringLiteral("index"), QStringLiteral("total"), QStringLiteral("budget"),
        QStringLiteral("title"), QStringLiteral("url"));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TSourceSingle& entry = entries[i];
        row(QString::number(i), QString::number(entry.Total), QString::number(entry.Budget),
            FromCp1251(entry.Title), FromCp1251(entry.Url));
    }
}

// The JSON form writes every figure, with null for unknown budgets and 0 for absent namesakes; the
// plain text drops the lines that have nothing to say.
void PrintMatch(const MatchFigures& figures, const ResultFiles& files, bool json,
                std::ostream& out) {
    if (json) {
        const QJsonObject result{
            {QStringLiteral("both"), static_cast<qint64>(figures.both)},
            {QStringLiteral("only1"), static_cast<qint64>(figures.only1)},
            {QStringLiteral("only2"), static_cast<qint64>(figures.only2)},
            {QStringLiteral("files"), QJsonArray{FromPath(files.both), FromPath(files.onlyFirst),
                                                 FromPath(files.onlySecond)}},
            {QStringLiteral("budget1"), Optional(figures.budget1)},
            {QStringLiteral("budget2"), Optional(figures.budget2)},
            {QStringLiteral("shared_in_budget1"), Optional(figures.sharedInBudget1)},
            {QStringLiteral("shared_in_budget2"), Optional(figures.sharedInBudget2)},
            {QStringLiteral("ambiguous_both"), static_cast<qint64>(figures.ambiguousBoth)},
            {QStringLiteral("ambiguous_only1"), static_cast<qint64>(figures.ambiguousOnly1)},
            {QStringLiteral("ambiguous_only2"), static_cast<qint64>(figures.ambiguousOnly2)}};
        PrintJson(QJsonDocument(result), out);
        return;
    }
    // The width of 15 is the length of "only in list 1:", the longest label; "in both lists:" gets
    // one space more. A longer label would push its count out of line.
    const auto line = [&out](const char* what, std::size_t count, const fs::path& file) {
        out << Printable(QStringLiteral("%1 %2  %3")
                             .arg(QString::fromLatin1(what), -15)
                             .arg(count, 7)
                             .arg(FromPath(file)))
            << '\n';
    };
    line("in both lists:", figures.both, files.both);
    line("only in list 1:", figures.only1, files.onlyFirst);
    line("only in list 2:", figures.only2, files.onlySecond);
    const auto budget = [&out](int list, const std::optional<std::int32_t>& places,
                               const std::optional<std::size_t>& shared) {
        // The line needs both figures, so it is skipped if either is unknown. 3 - list names the
        // other list: 1 gives 2, and 2 gives 1.
        if (places && shared) {
            out << "budget of list " << list << ": " << *places << " places, " << *shared
                << " of them held by applicants also on list " << 3 - list << '\n';
        }
    };
    budget(1, figures.budget1, figures.sharedInBudget1);
    budget(2, figures.budget2, figures.sharedInBudget2);
    // Said only when there are any, so the output of a match without namesakes stays as it was.
    if (figures.ambiguousBoth + figures.ambiguousOnly1 + figures.ambiguousOnly2 > 0) {
        out << "lines with namesakes: " << figures.ambiguousBoth << " in both lists, "
            << figures.ambiguousOnly1 << " only in list 1, " << figures.ambiguousOnly2
            << " only in list 2\n";
    }
}

// The history object is written only in the JSON form, and only when it has content, so without it
// the key is absent rather than null. The namesakes' places, too, appear only in the JSON.
void PrintFind(const FindResult& found, bool json, std::ostream& out, const QJsonObject& history) {
    if (json) {
        QJsonObject result{{QStringLiteral("matches1"), static_cast<qint64>(found.matches1)},
                           {QStringLiteral("matches2"), static_cast<qint64>(found.matches2)},
                           {QStringLiteral("list1"), StandingJson(found.list1, found.namesakes1)},
                           {QStringLiteral("list2"), StandingJson(found.list2, found.namesakes2)}};
        if (!history.isEmpty()) {
            result.insert(QStringLiteral("history"), history);
        }
        PrintJson(QJsonDocument(result), out);
        return;
    }
    // Whether the name is on the list is decided by the standing, not by the match count: without
    // a standing the count is not printed. The position described is that of the first match,
    // however many there are.
    const auto say = [&out](int list, std::size_t matches, const std::optional<Standing>& at) {
        out << "list " << list << ": ";
        if (!at) {
            out << "not on the list\n";
            return;
        }
        out << matches << (matches == 1 ? " match" : " matches") << "; the first at place "
            << at->place << " of " << at->lines << "; " << at->aboveOnOther
            << " above it also on list " << 3 - list << "; place " << at->placeIfTheyLeave
            << " if they all go there\n";
    };
    say(1, found.matches1, found.list1);
    say(2, found.matches2, found.list2);
}

// The name is UTF-8 while the titles are Windows-1251, hence the two conversions. The total number
// of matches is given only in the JSON.
void PrintFindEverywhere(const std::string& name, const EverywhereResult& found, bool json,
                         std::ostream& out) {
    if (json) {
        QJsonArray specialties, failed;
        for (const SpecialtyStanding& s : found.specialties) {
            specialties.append(QJsonObject{
                {QStringLiteral("index"), static_cast<qint64>(s.index)},
                {QStringLiteral("title"), FromCp1251(s.title)},
                {QStringLiteral("place"), static_cast<qint64>(s.place)},
                {QStringLiteral("lines"), static_cast<qint64>(s.lines)},
                {QStringLiteral("total"), s.total},
                {QStringLiteral("budget"), Optional(s.budget)},
                {QStringLiteral("within_budget"),
                 s.withinBudget ? QJsonValue(*s.withinBudget) : QJsonValue(QJsonValue::Null)},
                {QStringLiteral("above_elsewhere"), static_cast<qint64>(s.aboveElsewhere)},
                {QStringLiteral("place_if_they_leave"), static_cast<qint64>(s.placeIfTheyLeave)},
                {QStringLiteral("namesakes"), JsonRow(s.namesakes)}});
        }
        for (const std::string& title : found.failed) {
            failed.append(FromCp1251(title));
        }
        PrintJson(QJsonDocument(
                      QJsonObject{{QStringLiteral("name"), QString::fromStdString(name)},
                                  {QStringLiteral("specialties"), specialties},
                                  {QStringLiteral("failed"), failed},
                                  {QStringLiteral("matches"), static_cast<qint64>(found.matches)}}),
                  out);
        return;
    }
    // Lists that failed are still printed after this line, which shows that the name was not
    // looked up in all of them.
    if (found.specialties.empty()) {
        out << Printable(QStringLiteral("%1: on no list").arg(QString::fromStdString(name)))
            << '\n';
    }
    for (const SpecialtyStanding& s : found.specialties) {
        QString budget = QStringLiteral("budget unknown");
        // withinBudget is read here without a test of its own, so whoever fills a
        // SpecialtyStanding must set it whenever budget is set. The JSON branch tests it
        // separately.
        if (s.budget) {
            budget =
                QStringLiteral("%1 the %2 budget places")
                    .arg(*s.withinBudget ? QStringLiteral("within") : QStringLiteral("outside"))
                    .arg(*s.budget);
        }
        QString line = QStringLiteral(
                           "%1  %2: place %3 of %4; %5; %6 above it also on other lists; "
                           "place %7 if they all go there")
                           .arg(s.index, 5)
                           .arg(FromCp1251(s.title))
                           .arg(s.place)
                           .arg(s.lines)
                           .arg(budget)
                           .arg(s.aboveElsewhere)
                           .arg(s.placeIfTheyLeave);
        // Added to the end of the line only when there are namesakes, for example "; namesakes at
        // 4, 17".
        if (!s.namesakes.empty()) {
            QStringList places;
            for (const std::size_t place : s.namesakes) {
                places.append(QString::number(place));
            }
            line += QStringLiteral("; namesakes at %1").arg(places.join(QStringLiteral(", ")));
        }
        out << Printable(line) << '\n';
    }
    // The "-" is padded to the width of the index column, so the failed titles line up with the
    // found ones.
    for (const std::string& title : found.failed) {
        out << Printable(QStringLiteral("%1  %2: failed")
                             .arg(QStringLiteral("-"), 5)
                             .arg(FromCp1251(title)))
            << '\n';
    }
}

// titles, entries, places, sizes, shared and sharedInBudget run in parallel: position i means the
// same list in each, and they must be equally long. That position is not the catalogue index,
// which is entries[i]; with entries {0, 2}, position 1 is catalogue entry 2. Any form other than
// Json and Pairs prints the wide matrix.
void PrintOverlap(const OverlapMap& map, OverlapForm form, std::ostream& out) {
    if (form == OverlapForm::Json) {
        QJsonArray titles, total, budget, failed, errors, shared, sharedInBudget;
        // Rows and columns of the two JSON matrices follow the order of "titles", so shared[i][j]
        // concerns titles[i] and titles[j]. Catalogue indexes are not written in this form.
        for (std::size_t i = 0; i < map.titles.size(); ++i) {
            titles.append(FromCp1251(map.titles[i]));
            total.append(map.places[i].total);
            budget.append(map.places[i].budget);
            shared.append(JsonRow(map.shared[i]));
            sharedInBudget.append(JsonRow(map.sharedInBudget[i]));
        }
        // Each failure goes into both arrays: "failed" holds the bare titles, "errors" the same
        // titles with their messages, in the same order. The message is read as UTF-8, unlike the
        // title.
        for (const ListFailure& failure : map.failed) {
            failed.append(FromCp1251(failure.title));
            errors.append(
                QJsonObject{{QStringLiteral("title"), FromCp1251(failure.title)},
                            {QStringLiteral("message"), QString::fromStdString(failure.message)}});
        }
        const QJsonObject result{{QStringLiteral("titles"), titles},
                                 {QStringLiteral("sizes"), JsonRow(map.sizes)},
                                 {QStringLiteral("total"), total},
                                 {QStringLiteral("budget"), budget},
                                 {QStringLiteral("failed"), failed},
                                 {QStringLiteral("errors"), errors},
                                 {QStringLiteral("shared"), shared},
                                 {QStringLiteral("shared_in_budget"), sharedInBudget}};
        PrintJson(QJsonDocument(result), out);
        return;
    }
    // The specialties by catalogue index, then the counts under the same indexes.
    const auto row = [&](const QString& index, const QString& size, const QString& total,
                         const QString& budget, const QString& title) {
        // The title stands last, so its length cannot disturb the numeric columns.
        out << Printable(QStringLiteral("%1  %2  %3  %4  %5")
                             .arg(index, 5)
                             .arg(size, 6)
                             .arg(total, 6)
                             .arg(budget, 6)
                             .arg(title))
            << '\n';
    };
    row(QStringLiteral("index"), QStringLiteral("size"), QStringLiteral("total"),
        QStringLiteral("budget"), QStringLiteral("title"));
    for (std::size_t i = 0; i < map.titles.size(); ++i) {
        row(QString::number(map.entries[i]), QString::number(map.sizes[i]),
            QString::number(map.places[i].total), QString::number(map.places[i].budget),
            FromCp1251(map.titles[i]));
    }
    // Failed lists come after the loaded ones, not in their place by index. The empty strings are
    // still padded to 6, which keeps the title in its column.
    for (const ListFailure& failure : map.failed) {
        row(QString::number(failure.entry), QStringLiteral("-"), QString(), QString(),
            FromCp1251(failure.title) + QStringLiteral(" (failed)"));
    }
    if (form == OverlapForm::Pairs) {
        // One line per two specialties rather than per ordered pair: the two directions differ
        // only by repeated lines, so side by side they read as one figure, and 50 specialties
        // take 1,225 lines instead of 2,450. Every line names both, for grep.
        out << "\nshared lines of every two specialties (a_in_b: lines of a's list found in "
               "b's list):\n"
               "    a      b  a_in_b  b_in_a  titles of a and b\n";
        // Starting b at a + 1 visits each pair once and skips a list paired with itself: 4 titles
        // give 3 + 2 + 1 = 6 lines, and a single title gives none.
        for (std::size_t a = 0; a < map.titles.size(); ++a) {
            for (std::size_t b = a + 1; b < map.titles.size(); ++b) {
                // The same pair is read in both directions, shared[a][b] for a_in_b and
                // shared[b][a] for b_in_a. Both titles go into one arg() call, which fills %5 and
                // %6 in a single pass; in separate calls, a "%6" inside the first title would be
                // taken for a marker.
                out << Printable(QStringLiteral("%1  %2  %3  %4  %5 | %6")
                                     .arg(map.entries[a], 5)
                                     .arg(map.entries[b], 5)
                                     .arg(map.shared[a][b], 6)
                                     .arg(map.shared[b][a], 6)
                                     .arg(FromCp1251(map.titles[a]), FromCp1251(map.titles[b])))
                    << '\n';
            }
        }
        return;
    }
    // The matrix holds only numbers and fixed words, so it is written without Printable.
    out << "\nshared (lines of the row's list found in the column's list):\n";
    out << QStringLiteral("%1").arg(QStringLiteral("index"), 5).toStdString();
    // Each column takes 7 characters, a space and a width of 6, here and in the rows below. The
    // widths are minimums: a longer number is not cut but shifts the rest of its line.
    for (const std::size_t entry : map.entries) {
        out << QStringLiteral(" %1").arg(entry, 6).toStdString();
    }
    out << '\n';
    for (std::size_t i = 0; i < map.titles.size(); ++i) {
        out << QStringLiteral("%1").arg(map.entries[i], 5).toStdString();
        // The whole row is printed, including the list's count against itself, so the cells stay
        // under the headings taken from entries.
        for (const std::size_t count : map.shared[i]) {
            out << QStringLiteral(" %1").arg(count, 6).toStdString();
        }
        out << '\n';
    }
}

}  // namespace vr
