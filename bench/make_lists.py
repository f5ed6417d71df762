#!/usr/bin/env python3
"""Two realistic applicant-list text files (Windows-1251, CR LF) for timing the command line.

Usage: make_lists.py LINES OUT1 OUT2 [SEED]
Rows look like "12. Коваленко Ірина Петрівна 187,5": the name parts are those of
bench/NamePools.h. About 40% of list 1 is on list 2 with the same score, a few with another
score or a longer name; both lists are ordered by score, as the site orders them.
"""
import random
import sys

ROOTS = ("Коваль Бондар Ткач Шевч Кравч Олійн Мельн Лис Гнат Руд Савч Петр Іван Марч Дем'ян "
         "Гриц Остап Яр Бойч Кушн Стець Федор Павл Кирил Левч Мороз Сидор Гончар Кузьм Хом "
         "Панас Дзюб Юрч Ґудз Євтуш Їжак Зінч Антон Білоус Волош").split()
ENDINGS = "енко ук ишин ський ович ів ак ець ар ун".split()
GIVEN = ("Ірина Дем'ян Олег Анна Тарас Олена Юрій Наталія Марко Євгенія Іван Марія Андрій Ольга "
         "Сергій Оксана Богдан Христина Василь Софія Дмитро Юлія Максим Дарина Роман Вікторія "
         "Петро Катерина Назар Соломія").split()
PATRONYMICS = ("Петрівна Олегович Іванович Іванівна Тарасович Сергіївна Андрійович Василівна "
               "Богданович Романівна Миколайович Юріївна Дмитрович Степанівна Олександрович "
               "Григорівна").split()


def main():
    lines, out1, out2 = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 2010)

    def person():
        name = rng.choice(ROOTS) + rng.choice(ENDINGS) + " " + rng.choice(GIVEN)
        if rng.randrange(3):
            name += " " + rng.choice(PATRONYMICS)
        return [name, 10000 + rng.randrange(10000), rng.randrange(3)]

    one, two = [], []
    for _ in range(lines):
        a = person()
        one.append(a)
        kind = rng.randrange(100)
        if kind < 40:
            two.append(a)
        elif kind < 44:
            two.append([a[0], 10000 + rng.randrange(10000), a[2]])
        elif kind < 47:
            two.append([a[0] + " " + rng.choice(PATRONYMICS), a[1], a[2]])
        else:
            two.append(person())

    def score(a):
        whole, part = divmod(a[1], 100)
        return (str(whole) if a[2] == 0 else
                "%d,%d" % (whole, part // 10) if a[2] == 1 else "%d,%02d" % (whole, part))

    for people, path in ((one, out1), (two, out2)):
        people.sort(key=lambda a: -a[1])
        rows = ["%d. %s %s\r\n" % (i + 1, a[0], score(a)) for i, a in enumerate(people)]
        with open(path, "wb") as f:
            f.write("".join(rows).encode("cp1251"))


main()
