#include "session/StatusText.h"

#include "text/Cp1251.h"

namespace vr {

std::string CountWithNoun(std::size_t count, std::string_view one, std::string_view few,
                          std::string_view many) {
    const std::size_t lastTwo = count % 100;
    const std::size_t last = count % 10;
    std::string_view noun = many;
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1) {
            noun = one;
        } else if (last >= 2 && last <= 4) {
            noun = few;
        }
    }
    return std::to_string(count) + " " + std::string(noun);
}

std::string LoadedText(Side side, std::size_t lines, const ListOrigin& origin) {
    std::string text = side == Side::First ? "Список 1: " : "Список 2: ";
    text += CountWithNoun(lines, "строка", "строки", "строк");
    switch (origin.kind) {
        case ListOrigin::Kind::Specialty:
            return text + ", специальность «" + Cp1251ToUtf8(origin.name) + "»";
        case ListOrigin::Kind::Address:
            return text + " со страницы " + Cp1251ToUtf8(origin.name);
        case ListOrigin::Kind::File:
            return text + " из файла " + origin.name;
    }
    return text;
}

std::string MatchedText(const MatchFigures& figures, const std::filesystem::path& folder) {
    return "В обоих списках: " + std::to_string(figures.both) +
           ", только в первом: " + std::to_string(figures.only1) +
           ", только во втором: " + std::to_string(figures.only2) + ". Файлы — в папке " +
           folder.string();
}

}  // namespace vr
