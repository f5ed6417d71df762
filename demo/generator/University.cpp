#include "University.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>

#include "Names.h"

namespace demo {

namespace {

// "+" or an empty cell, made as a new string: GCC 12 at -O3 misreports assigning the literal
// to a string as an overlap (-Wrestrict).
std::string Mark(bool set) {
    return set ? std::string("+") : std::string();
}

struct CatalogueLine {
    std::string_view name;
    int faculty;  // -1: no faculty on the catalogue row
};

const std::vector<std::string_view> kFaculties = {
    "Механіко-математичний",
    "Кібернетики",
    "Фізичний",
    "Хімічний",
    "Біологічний",
    "Географічний",
    "Історичний",
    "Економічний",
    "Філологічний",
    "Юридичний",
    "Соціології та психології",
};
constexpr int kEconomics = 7;

// Catalogue order. Items 30 and 31, which the window preselects, are two specialties of the
// largest faculty, so that their lists are long and overlap.
const std::vector<CatalogueLine> kCatalogue = {
    {"Математика", 0},
    {"Прикладна математика", 0},
    {"Механіка", 0},
    {"Статистика", 0},
    {"Інформатика", 1},
    {"Комп'ютерні науки", 1},
    {"Програмна інженерія", 1},
    {"Філософія", -1},
    {"Системний аналіз", 1},
    {"Економічна кібернетика", 1},
    {"Фізика", 2},
    {"Прикладна фізика", 2},
    {"Астрономія", 2},
    {"Радіофізика і електроніка", 2},
    {"Хімія", 3},
    {"Хімічна технологія", 3},
    {"Фармація", 3},
    {"Біологія", 4},
    {"Біотехнологія", 4},
    {"Релігієзнавство", -1},
    {"Екологія та охорона навколишнього середовища", 4},
    {"Садово-паркове господарство", 4},
    {"Географія", 5},
    {"Геологія", 5},
    {"Туризм", 5},
    {"Землеустрій та кадастр", 5},
    {"Історія", 6},
    {"Археологія", 6},
    {"Економічна теорія", 7},
    {"Міжнародна економіка", 7},
    {"Фінанси", 7},
    {"Облік і аудит", 7},
    {"Менеджмент організацій", 7},
    {"Маркетинг", 7},
    {"Українська мова і література", 8},
    {"Англійська мова і література", 8},
    {"Німецька мова і література", 8},
    {"Французька мова і література", 8},
    {"Журналістика", 8},
    {"Видавнича справа та редагування", 8},
    {"Правознавство", 9},
    {"Міжнародне право", 9},
    {"Правоохоронна діяльність", 9},
    {"Культурологія", -1},
    {"Психологія", 10},
    {"Соціологія", 10},
    {"Соціальна робота", 10},
    {"Політологія", 10},
    {"Міжнародні відносини", 6},
    {"Документознавство та інформаційна діяльність", -1},
};

// Competition scores from 140 to 200 in steps of a quarter, most of them near 170.
int MakeScore(Random& random) {
    const int raw =
        14000 + random.Between(0, 2000) + random.Between(0, 2000) + random.Between(0, 2000);
    return raw / 25 * 25;
}

// A pool of applicants of one faculty (or of the rows without a faculty): every list of the
// faculty draws its applicants from it, so lists of one faculty share many of them.
std::vector<int> MakePool(Random& random, University& u, std::set<std::string>& names, int size) {
    std::vector<int> pool;
    while (static_cast<int>(pool.size()) < size) {
        std::string name = MakeFullName(random, random.Chance(500));
        if (!names.insert(name).second)
            continue;
        pool.push_back(static_cast<int>(u.applicants.size()));
        u.applicants.push_back({std::move(name), MakeScore(random)});
    }
    return pool;
}

void SortByScore(const University& u, std::vector<int>& ids) {
    std::sort(ids.begin(), ids.end(), [&](int a, int b) {
        const int sa = u.applicants[static_cast<std::size_t>(a)].score100;
        const int sb = u.applicants[static_cast<std::size_t>(b)].score100;
        return sa != sb ? sa > sb : a < b;
    });
}

int RoundTo5(int n) {
    return std::max(5, (n + 2) / 5 * 5);
}

void FillList(Random& random, const University& u, const std::vector<int>& pool, int permille,
              Specialty& s) {
    std::vector<int> ids;
    for (int id : pool)
        if (random.Chance(permille))
            ids.push_back(id);
    SortByScore(u, ids);

    s.total = RoundTo5(static_cast<int>(ids.size()) * random.Between(15, 35) / 100);
    s.budget = random.Chance(100) ? 0 : RoundTo5(s.total * random.Between(15, 60) / 100);

    for (int id : ids) {
        ListRow row;
        row.applicant = id;
        const bool privileged = random.Chance(40);
        row.extra[0] = std::to_string(random.Between(1, 5));  // priority of the application
        const int certificate = random.Between(70, 120);      // school certificate, 7.0-12.0
        row.extra[1] = std::to_string(certificate / 10) + "." + std::to_string(certificate % 10);
        row.extra[2] = Mark(random.Chance(450));  // original documents handed in
        row.extra[3] = privileged ? "пільга" : "";
        row.extra[4] = Mark(random.Chance(200));  // preparatory courses
        row.extra[5] = Mark(random.Chance(20));   // targeted admission
        const bool recommended = static_cast<int>(s.rows.size()) < s.budget;
        row.extra[6] = recommended ? "рек." : "доп.";
        row.highlighted[2] = privileged;
        row.highlighted[5] = !row.extra[2].empty();
        row.highlighted[6] = privileged;
        row.highlighted[9] = recommended;
        row.lineBreakAfter = random.Chance(500);
        s.rows.push_back(std::move(row));
    }
    if (s.rows.size() < 150)
        throw std::logic_error("demo list too short: " + s.name);
}

// Draws `count` applicants from `from` that are not in `taken`.
std::vector<int> Draw(Random& random, std::vector<int> from, const std::vector<int>& taken,
                      std::size_t count) {
    std::erase_if(from,
                  [&](int id) { return std::find(taken.begin(), taken.end(), id) != taken.end(); });
    random.Shuffle(from);
    from.resize(std::min(count, from.size()));
    return from;
}

}  // namespace

std::string ScoreText(int score100, char point) {
    std::string text = std::to_string(score100 / 100);
    const int fraction = score100 % 100;
    if (fraction == 0)
        return text;
    text += point;
    text += std::to_string(fraction / 10);
    if (fraction % 10 != 0)
        text += std::to_string(fraction % 10);
    return text;
}

University BuildUniversity(Random& random) {
    University u;
    u.name = "Подільський національний університет";
    for (auto f : kFaculties)
        u.faculties.emplace_back(f);

    // Pools: one per faculty, the last one for the rows that name no faculty.
    std::set<std::string> names;
    std::vector<std::vector<int>> pools;
    for (std::size_t f = 0; f <= kFaculties.size(); ++f) {
        const int size = f == kEconomics ? 3000 : random.Between(750, 1100);
        pools.push_back(MakePool(random, u, names, size));
    }

    std::vector<int> perFaculty(kFaculties.size() + 1, 0);
    for (const auto& line : kCatalogue) {
        Specialty s;
        s.name = line.name;
        s.faculty = line.faculty;
        const auto group = line.faculty < 0 ? kFaculties.size() : std::size_t(line.faculty);
        const int ordinal = ++perFaculty[group];
        s.page = line.faculty < 0 ? 900 + ordinal : 100 + 10 * (line.faculty + 1) + ordinal;
        const int permille =
            group == kEconomics ? random.Between(300, 500) : random.Between(280, 480);
        FillList(random, u, pools[group], permille, s);
        u.specialties.push_back(std::move(s));
    }

    // Two lists as someone typed them up: the second holds part of the first.
    u.file1 = Draw(random, pools[kEconomics], {}, 320);
    std::vector<int> shared = Draw(random, u.file1, {}, 130);
    u.file2 = Draw(random, pools[kEconomics], u.file1, 140);
    u.file2.insert(u.file2.end(), shared.begin(), shared.end());
    SortByScore(u, u.file1);
    SortByScore(u, u.file2);
    return u;
}

}  // namespace demo
