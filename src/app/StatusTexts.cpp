/*
 * Puts the core's reports and failures into the window's current language. The functions that
 * report figures ask CurrentLanguage() on each call: in the original language they pass on the
 * core's own text, otherwise they fill tr() templates with the same figures. Failure works the
 * other way round: it gets a finished message and has to recognise it by pattern before it can say
 * it again. Nothing is stored here, so a text made before a language switch stays as it was until
 * it is asked for anew.
 */
#include "app/StatusTexts.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <climits>

#include "app/Translations.h"
#include "session/FiguresText.h"
#include "session/RussianPlural.h"
#include "session/StatusText.h"
#include "text/Cp1251.h"

namespace vr {

namespace {

QString FromCp1251(std::string_view text) {
    return QString::fromStdU16String(Cp1251ToUtf16(text));
}

// tr() takes its plural count as an int, and a negative one means no count at all, so a larger
// number is held at INT_MAX instead of wrapping.
int Count(std::size_t n) {
    return static_cast<int>(std::min<std::size_t>(n, INT_MAX));
}

}  // namespace

QString Translated(const std::string& original, const QString& translation) {
    return CurrentLanguage() == Language::Original ? QString::fromStdString(original) : translation;
}

QString StatusTexts::Loaded(Side side, std::size_t lines, const ListOrigin& origin) {
    if (CurrentLanguage() == Language::Original) {
        return QString::fromStdString(LoadedText(side, lines, origin));
    }
    // tr() fills %n itself, which leaves only %1 for arg: Side::First with 25 lines gives list
    // number 1 and a count of 25.
    const QString text =
        tr("Список %1: %n строк", nullptr, Count(lines)).arg(side == Side::First ? 1 : 2);
    // Specialty and address names are in code page 1251, a file's name is UTF-8; an origin of
    // another kind leaves the text without a suffix.
    switch (origin.kind) {
        case ListOrigin::Kind::Specialty:
            return text + tr(", специальность «%1»").arg(FromCp1251(origin.name));
        case ListOrigin::Kind::Address:
            return text + tr(" со страницы %1").arg(FromCp1251(origin.name));
        case ListOrigin::Kind::File:
            return text + tr(" из файла %1").arg(QString::fromStdString(origin.name));
    }
    return text;
}

QString StatusTexts::Matched(const MatchFigures& figures, const std::filesystem::path& folder) {
    if (CurrentLanguage() == Language::Original) {
        return QString::fromStdString(MatchedText(figures, folder));
    }
    // The folder goes in last: each arg() replaces the lowest marker left, so a "%1" within a
    // folder's name put in earlier would be filled by the next figure.
    QString text =
        tr("В обоих списках: %1, только в первом: %2, только во втором: %3. Файлы — в папке %4")
            .arg(figures.both)
            .arg(figures.only1)
            .arg(figures.only2)
            .arg(QString::fromStdString(folder.string()));
    QStringList budget;
    // The places are the plural count and the other list's number is derived: list 1 with 20
    // places, 7 of them shared, speaks of 20, 1, 7 and then specialty 2.
    const auto share = [&budget](int list, std::int32_t places, std::size_t shared) {
        budget << tr("из %n бюджетных мест специальности %1 — %2 заняты теми, кто подал и на "
                     "специальность %3",
                     nullptr, places)
                      .arg(list)
                      .arg(shared)
                      .arg(list == 1 ? 2 : 1);
    };
    // A list's clause needs both its places and its shared count; with either missing it is left
    // out.
    if (figures.budget1 && figures.sharedInBudget1) {
        share(1, *figures.budget1, *figures.sharedInBudget1);
    }
    if (figures.budget2 && figures.sharedInBudget2) {
        share(2, *figures.budget2, *figures.sharedInBudget2);
    }
    // The clauses share a second line, joined by "; ". With none there is no line break either.
    return budget.isEmpty() ? text : text + QLatin1Char('\n') + budget.join(QStringLiteral("; "));
}

QString StatusTexts::FindFigures(int listNumber, std::size_t matches, std::size_t selected,
                                 const std::optional<Standing>& standing) {
    if (CurrentLanguage() == Language::Original) {
        return QString::fromStdString(FindFiguresText(listNumber, matches, selected, standing));
    }
    QString text = tr("Специальность %1: ").arg(listNumber);
    // Past this check `standing` holds a value, which the last template relies on.
    if (matches == 0 || !standing) {
        return text + tr("нет в списке");
    }
    // Which match is selected is said only when there is a choice, as with 3 matches and the 2nd
    // selected.
    if (matches > 1) {
        text += tr("%n совпадений, выбрано %1-е: ", nullptr, Count(matches)).arg(selected);
    }
    return text + tr("место %1 из %2; выше подали и на специальность %3: %4; место, если они "
                     "уйдут: %5")
                      .arg(standing->place)
                      .arg(standing->lines)
                      .arg(listNumber == 1 ? 2 : 1)
                      .arg(standing->aboveOnOther)
                      .arg(standing->placeIfTheyLeave);
}

QString StatusTexts::Warning(const PageWarning& warning) {
    if (CurrentLanguage() == Language::Original) {
        return QStringLiteral("Warning: ") + QString::fromStdString(WarningText(warning)) +
               QLatin1Char('.');
    }
    const QString address = FromCp1251(warning.address);
    QString text = warning.kind == PageWarning::Kind::NoListLines
                       ? tr("Warning: no list lines on \"%1\"").arg(address)
                       : tr("Warning: no catalogue entries on \"%1\"").arg(address);
    // An empty encoding means there is nothing to add about the answer.
    if (!warning.contentEncoding.empty()) {
        text += tr(" (the answer carried Content-Encoding: %1, which the program does not ask "
                   "for)")
                    .arg(FromCp1251(warning.contentEncoding));
    }
    return text + QLatin1Char('.');
}

QString StatusTexts::Failure(const QString& text) {
    if (CurrentLanguage() == Language::Original) {
        return text;
    }
    // Each form with the template it is said again with; the captures fill %1 and %2.
    struct Form {
        const char* pattern;
        QString said;
    };
    // The templates are translated on each call, so they follow a language switch. The first
    // capture is greedy and runs to the last place where the rest still fits, so a quoted name may
    // itself hold quotes.
    const Form forms[] = {
        {R"re(Cannot load page "(.*)": (.*))re", tr("Cannot load page \"%1\": %2")},
        {R"re(Cannot open file "(.*)"\. (.*))re", tr("Cannot open file \"%1\". %2")},
        {R"re(Cannot create file "(.*)"\. (.*))re", tr("Cannot create file \"%1\". %2")},
        {R"re(No specialty "(.*)" in the catalogue \("vrediteli catalogue" lists its (\d+) titles\)\.)re",
         tr("No specialty \"%1\" in the catalogue (\"vrediteli catalogue\" lists its %2 titles).")},
        {R"re(No specialty "(.*)" in the catalogue; titles? that begins? like it: (.*)\.)re",
         tr("No specialty \"%1\" in the catalogue; titles that begin like it: %2.")},
        {R"re(Nothing to compare: the catalogue has fewer than two specialties\.)re",
         tr("Nothing to compare: the catalogue has fewer than two specialties.")},
        {R"re(Stream write error\.)re", tr("Stream write error.")},
    };
    for (const Form& form : forms) {
        // Anchoring makes a form fit only the whole message, not a part of it; the option lets a
        // captured reason run over several lines.
        const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(QString::fromUtf8(form.pattern)),
            QRegularExpression::DotMatchesEverythingOption);
        if (const QRegularExpressionMatch match = pattern.match(text); match.hasMatch()) {
            // The index is 2 for the forms with two captures and 0 for the fixed sentences. The
            // two-argument arg() fills both markers in one pass, so a "%2" inside the first
            // capture stays as it is.
            return match.lastCapturedIndex() == 2
                       ? form.said.arg(match.captured(1), match.captured(2))
                       : form.said;
        }
    }
    return text;
}

QString StatusTexts::Lines(std::size_t count) {
    return Translated(CountWithNoun(count, "строка", "строки", "строк"),
                      tr("%n строк", nullptr, Count(count)));
}

}  // namespace vr
