/*
 * Builds a shared set of word pools once per program and hands it out by constant reference.
 * ToCp1251 converts the UTF-8 literals word by word, and Names keeps the results in one NamePools.
 * The benchmarks then join a root, an ending, a given name and a patronymic drawn at random.
 */
#pragma once
// The name parts the benchmarks' generated applicant lists are made of (Windows-1251).

#include <string>
#include <vector>

#include "text/Cp1251.h"

namespace bench {

inline std::vector<std::string> ToCp1251(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (const std::string& w : words)
        out.push_back(vr::Utf8ToCp1251(w));
    return out;
}

// No pool may be empty: callers pick an index with size() - 1 as the upper bound or with % size().
// Their random seeds are fixed, so adding or reordering words changes the generated lists.
struct NamePools {
    std::vector<std::string> roots;  // surnames are a root and an ending
    std::vector<std::string> endings;
    std::vector<std::string> given;
    std::vector<std::string> patronymics;
};

inline const NamePools& Names() {
    static const NamePools pools = [] {
        NamePools pools;
        pools.roots =
            ToCp1251({"Коваль", "Бондар", "Ткач",  "Шевч",   "Кравч", "Олійн", "Мельн",  "Лис",
                      "Гнат",   "Руд",    "Савч",  "Петр",   "Іван",  "Марч",  "Дем'ян", "Гриц",
                      "Остап",  "Яр",     "Бойч",  "Кушн",   "Стець", "Федор", "Павл",   "Кирил",
                      "Левч",   "Мороз",  "Сидор", "Гончар", "Кузьм", "Хом",   "Панас",  "Дзюб",
                      "Юрч",    "Ґудз",   "Євтуш", "Їжак",   "Зінч",  "Антон", "Білоус", "Волош"});
        pools.endings =
            ToCp1251({"енко", "ук", "ишин", "ський", "ович", "ів", "ак", "ець", "ар", "ун"});
        pools.given = ToCp1251({"Ірина",  "Дем'ян",   "Олег",   "Анна",     "Тарас",  "Олена",
                                "Юрій",   "Наталія",  "Марко",  "Євгенія",  "Іван",   "Марія",
                                "Андрій", "Ольга",    "Сергій", "Оксана",   "Богдан", "Христина",
                                "Василь", "Софія",    "Дмитро", "Юлія",     "Максим", "Дарина",
                                "Роман",  "Вікторія", "Петро",  "Катерина", "Назар",  "Соломія"});
        // With 40 roots, 10 endings, 30 given names and 16 patronymics there are at most 192,000
        // full names, so a list of a million lines must repeat some.
        pools.patronymics =
            ToCp1251({"Петрівна", "Олегович", "Іванович", "Іванівна", "Тарасович", "Сергіївна",
                      "Андрійович", "Василівна", "Богданович", "Романівна", "Миколайович",
                      "Юріївна", "Дмитрович", "Степанівна", "Олександрович", "Григорівна"});
        return pools;
    }();
    return pools;
}

}  // namespace bench
