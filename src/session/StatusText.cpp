/*
 * Builds UTF-8 Russian status messages from values the caller passes in, keeping no state: one
 * reports a loaded list and its origin, the other a comparison's counts and output folder.
 */
#include "session/StatusText.h"

#include "session/FiguresText.h"
#include "session/RussianPlural.h"
#include "text/Cp1251.h"

namespace vr {

std::string LoadedText(Side side, std::size_t lines, const ListOrigin& origin) {
    std::string text = side == Side::First ? "Список 1: " : "Список 2: ";
    // Russian needs three noun forms, as after 1, 2 and 5: 1 строка, 2 строки, 5 строк.
    text += CountWithNoun(lines, "строка", "строки", "строк");
    switch (origin.kind) {
        case ListOrigin::Kind::Specialty:
            return text + ", специальность «" + Cp1251ToUtf8(origin.name) + "»";
        case ListOrigin::Kind::Address:
            return text + " со страницы " + Cp1251ToUtf8(origin.name);
        case ListOrigin::Kind::File:
            // Appended unconverted, unlike the Windows-1251 names above; converting it too would
            // garble a UTF-8 name.
            return text + " из файла " + origin.name;
    }
    return text;
}

std::string MatchedText(const MatchFigures& figures, const std::filesystem::path& folder) {
    std::string text = "В обоих списках: " + std::to_string(figures.both) +
                       ", только в первом: " + std::to_string(figures.only1) +
                       ", только во втором: " + std::to_string(figures.only2) +
                       ". Файлы — в папке " + folder.string();
    const std::string budget = BudgetFiguresText(figures);
    // The line break is added only with budget text, so an empty result leaves no blank second
    // line.
    return budget.empty() ? text : text + "\n" + budget;
}

}  // namespace vr
