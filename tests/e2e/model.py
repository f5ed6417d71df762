"""What the window should show, worked out from the demo's expected.json and list files.

A small model of the program's rules, written from their description and sharing no code with
the program: catalogue titles, list lines from pages and from text files, the cross-matching
and the result files. Texts are Python strings; files are Windows-1251 bytes.
"""

from collections import Counter
import json
import re

CRLF = "\r\n"
RESULT_DIR = "Результаты поиска"
HEADER_BOTH = " #   in1  in2     Нехороший человек:"
HEADER_ONLY = " #   in{}       Злоумышленик:"

# Apostrophe, Є Ї І і є ї and А..я; Ґ, ґ, Ё, ё and the typographic apostrophe are not letters.
NAME_LETTERS = frozenset("'ЄЇІієї" + "".join(chr(c) for c in range(0x410, 0x450)))
SCORE_CHARS = frozenset(",.0123456789")


class Demo:
    """The demo site and files as the generator describes them."""

    def __init__(self, demo_dir):
        self.dir = demo_dir
        with open(f"{demo_dir}/expected.json", encoding="utf-8") as f:
            self.data = json.load(f)
        self.catalogue = self.data["catalogue"]

    def title(self, index):
        entry = self.catalogue[index]
        if entry["faculty"] is None:
            # Without the faculty marker the closing link tag stays in the name.
            return " (" + entry["name"] + "</a>)"
        return entry["name"] + " (" + entry["faculty"] + ")"

    def titles(self):
        return [self.title(i) for i in range(len(self.catalogue))]

    def index_of(self, name):
        return next(i for i, e in enumerate(self.catalogue) if e["name"] == name)

    def page_lines(self, href):
        return [page_line(number, score, name) for number, name, score in self.data["lists"][href]]

    def file_bytes(self, name):
        with open(f"{self.dir}/files/{name}", "rb") as f:
            return f.read()


def page_line(number, score, name):
    return "%-5s%-7s %s" % (number, score, name)


def pad(text, width):
    """Left-justified in `width` characters, never cut."""
    return text + " " * max(0, width - len(text))


def file_lines(data):
    """The list lines the import makes of a text file's bytes."""
    text = data.split(b"\0", 1)[0].decode("cp1251")
    text = re.sub(r"\r\n|\r|\n", CRLF, text)
    text = text.replace("реком.", "").replace("умовно", "")
    lines, i, n = [], 0, len(text)
    while True:
        while i < n and text[i] not in NAME_LETTERS:
            i += 1
        if i >= n:
            return lines
        name, separators = "", 0
        while i < n:
            if text[i] in NAME_LETTERS:
                name += text[i]
            else:
                separators += 1
                if separators == 3:
                    break
                name += " "
            i += 1
        while i < n and text[i] not in SCORE_CHARS:
            i += 1
        start = i
        while i < n and text[i] in SCORE_CHARS:
            i += 1
        lines.append(pad(str(len(lines) + 1), 5) + pad(text[start:i], 7) + name)


def whole_text(lines):
    return "".join(line + CRLF for line in lines)


def match(list1, list2):
    """Panes 3, 4 and 5 after cross-matching list 1 with list 2."""
    whole2 = whole_text(list2)
    searched2 = whole2[5:]
    pane3 = [HEADER_BOTH]
    for i, line in enumerate(list1, 1):
        key = line[5:]
        p = searched2.find(key) if key else -1
        if p < 0:
            continue
        j = 1 + whole2.count(CRLF, 0, p + 5)
        pane3.append("%-5d%-5d%-5d%s" % (len(pane3), i, j, key))
    searched3 = whole_text(pane3)[5:]
    panes = [pane3]
    for number, lines in ((1, list1), (2, list2)):
        pane = [HEADER_ONLY.format(number)]
        for k, line in enumerate(lines, 1):
            key = line[5:]
            if not key or searched3.find(key) < 0:
                pane.append("%-5d%-5d%s" % (len(pane), k, key))
        panes.append(pane)
    return panes


def ambiguous_counts(list1, list2):
    """Lines of panes 3, 4 and 5 whose key is the key of more than one line of either list."""
    counts = [Counter(line[5:] for line in lines) for lines in (list1, list2)]

    def ambiguous(key):
        return bool(key) and (counts[0][key] > 1 or counts[1][key] > 1)

    # Every data line names its list line in its second number field.
    pane3, pane4, pane5 = match(list1, list2)
    return tuple(sum(ambiguous(lines[int(line[5:10]) - 1][5:]) for line in pane[1:])
                 for pane, lines in ((pane3, list1), (pane4, list1), (pane5, list2)))


def result_names(first, second):
    return [f"{first} AND {second}.txt", f"{first} --- {second}.txt",
            f"{second} --- {first}.txt"]


def file_content(lines):
    """A result file: the pane's whole text in Windows-1251."""
    return whole_text(lines).encode("cp1251")


def shown_text(lines):
    """A pane's text as the window shows it: one line of text per list line."""
    return "\n".join(lines)


def normalized_for_find(text):
    """A name as "find me" compares it: lower case, one apostrophe, single blanks."""
    text = text.lower().replace("\u2019", "'").replace("\u02bc", "'")
    return " ".join(text.split())


def matches_text(count):
    if count % 100 in (11, 12, 13, 14) or count % 10 not in (1, 2, 3, 4):
        return f"{count} совпадений"
    return f"{count} совпадение" if count % 10 == 1 else f"{count} совпадения"


def find_me(list1, list2, name):
    """The two lines of figures beside the find field when `name` is typed: the standing of
    the first matching line of each list."""
    wanted = normalized_for_find(name)
    lines = []
    for number, own, other in ((1, list1, list2), (2, list2, list1)):
        holding = [i for i, line in enumerate(own) if wanted in normalized_for_find(line)]
        if not holding:
            lines.append(f"Специальность {number}: нет в списке")
            continue
        first = holding[0]
        searched = whole_text(other)[5:]
        above = sum(1 for line in own[:first] if line[5:] and line[5:] in searched)
        prefix = (f"{matches_text(len(holding))}, выбрано 1-е: " if len(holding) > 1 else "")
        lines.append(f"Специальность {number}: {prefix}место {first + 1} из {len(own)}; "
                     f"выше подали и на специальность {3 - number}: {above}; "
                     f"место, если они уйдут: {first + 1 - above}")
    return "\n".join(lines)


def find_all(demo, lists, name):
    """`find NAME --all --json`'s specialties: `lists` maps the catalogue index of every list
    that loaded to its lines. A line is "elsewhere" when the same line from its sixth
    character on is on another of these lists."""
    wanted = normalized_for_find(name)
    lists_of_key = {}
    for index, lines in lists.items():
        for line in lines:
            if line[5:]:
                lists_of_key.setdefault(line[5:], set()).add(index)
    entries = []
    for index in sorted(lists):
        own = lists[index]
        budget = demo.catalogue[index]["budget"]
        for p, line in enumerate(own):
            if not wanted or wanted not in normalized_for_find(line):
                continue
            above = sum(1 for other in own[:p] if other[5:] and len(lists_of_key[other[5:]]) > 1)
            entries.append({
                "index": index,
                "title": demo.title(index),
                "place": p + 1,
                "lines": len(own),
                "total": demo.catalogue[index]["total"],
                "budget": budget,
                "within_budget": 0 < budget and p + 1 <= budget,
                "above_elsewhere": above,
                "place_if_they_leave": p + 1 - above,
                "namesakes": [q + 1 for q, other in enumerate(own)
                              if q != p and line[5:] and other[5:] == line[5:]],
            })
    return entries


def budget_rules_text(budget, total, lines):
    """The accessible description of a catalogue list's pane: where its rules fall."""
    parts = []
    if 0 < lines and budget <= lines:
        parts.append("черта бюджетных мест " +
                     ("над первой строкой" if budget == 0 else f"после строки {budget}"))
    if lines > total:
        parts.append(f"черта всех мест после строки {total}")
    text = "; ".join(parts)
    return text[:1].upper() + text[1:]
