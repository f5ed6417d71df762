#!/usr/bin/python3
"""End-to-end test: the real program in a real X server against the demo admissions site.

    e2e_test.py VREDITELI VR_DEMO_SITE [--artifacts DIR] [--break-expectation]

Generates a fresh demo site, serves it on 127.0.0.1, starts the program in a fresh working
folder and drives it as a person does: picks specialties, types into the selectors, runs the
four menu commands, reads the panes, labels, selectors and message boxes through the
accessibility bridge and the result files from the disk, and compares everything with values
worked out from the demo's own data (model.py). Then the failure roads: a catalogue page
that cannot be fetched at start-up, a missing list file and a blocked result folder.
--break-expectation spoils one expected value on purpose, to see the failure report.
"""

import argparse
import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import E2eFailure, Interrupted, Session, log, wait_for  # noqa: E402
import model  # noqa: E402

SUITE_DEADLINE = 270  # seconds; ctest's own limit is 300
CAPTION = "vrediteli"  # message boxes show the program's file name


def describe_difference(actual, expected):
    if isinstance(actual, bytes) and isinstance(expected, bytes):
        actual, expected = actual.decode("cp1251"), expected.decode("cp1251")
    if not (isinstance(actual, str) and isinstance(expected, str)) or (
            "\n" not in actual and "\n" not in expected):
        return f"expected {expected!r}, got {actual!r}"
    got, want = actual.splitlines(), expected.splitlines()
    for i, (a, e) in enumerate(zip(got, want), 1):
        if a != e:
            return (f"line {i} differs:\n  expected {e!r}\n  got      {a!r}\n"
                    f"  ({len(want)} lines expected, {len(got)} shown)")
    if len(got) != len(want):
        extra = (f"first missing line {want[len(got)]!r}" if len(want) > len(got)
                 else f"first extra line {got[len(want)]!r}")
        return f"{len(want)} lines expected, {len(got)} shown; {extra}"
    return f"the texts differ in line breaks or trailing characters: {expected!r} vs {actual!r}"


def check(what, actual, expected):
    if actual != expected:
        raise E2eFailure(f"{what}: {describe_difference(actual, expected)}")


def check_soon(what, read, expected, timeout=30):
    """Waits until `read()` gives `expected`; the window may still be fetching or drawing."""
    last = [None]

    def settled():
        try:
            last[0] = read()
        except Exception as e:
            last[0] = f"<unreadable: {e}>"
            raise
        return last[0] == expected

    try:
        wait_for(what, settled, timeout)
    except E2eFailure:
        raise E2eFailure(f"{what}: {describe_difference(last[0], expected)}") from None


class Road:
    """One run of the program on the demo site, with what the window should show."""

    def __init__(self, session, demo, program, workdir, root, artifacts, extra_args=(),
                 pane_captions=None, log_name="vrediteli.log"):
        from window import Window
        self.session, self.demo, self.work, self.root = session, demo, workdir, root
        self.proc = session.start_program(program, root, workdir,
                                          os.path.join(artifacts, log_name), extra_args)
        self.win = Window(session, self.proc, pane_captions)

    def check_panes(self, when, expected):
        for number, lines in expected.items():
            check_soon(f"pane {number} (Memo{number}) {when}",
                       lambda n=number: self.win.pane_text(n), model.shown_text(lines))

    def check_places(self, row, index, when):
        entry = self.demo.catalogue[index]
        total, budget = (10, 11) if row == 1 else (12, 13)
        check_soon(f"total places of row {row} {when} [read as 'Всего мест: N']",
                   lambda: self.win.label_text(total), str(entry["total"]))
        check(f"budget places of row {row} {when}", self.win.label_text(budget),
              str(entry["budget"]))

    def pane_list(self, index):
        return self.demo.page_lines(self.demo.catalogue[index]["href"])

    def result_files(self):
        folder = os.path.join(self.work, model.RESULT_DIR)
        if not os.path.isdir(folder):
            return {}
        files = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as f:
                files[name] = f.read()
        return files

    def command(self, caption):
        box = self.win.command(caption)
        if box:
            text = box.text
            self.win.close_alert(box)
            raise E2eFailure(f"{caption!r} showed a message box: {text!r}")

    def command_failing(self, caption, expected_text):
        box = self.win.command_expecting_box(caption)
        if not box:
            raise E2eFailure(f"{caption!r} showed no message box; expected {expected_text!r}")
        caption_shown, text = box.caption, box.text
        self.win.close_alert(box)
        check(f"caption of the message box of {caption!r}", caption_shown, CAPTION)
        check(f"text of the message box of {caption!r}", text, expected_text)

    def check_match(self, list1, list2, first, second, when, spoil=False):
        panes = model.match(list1, list2)
        if spoil:
            panes[0][1] = panes[0][1].replace(" ", "_", 1)
        if len(panes[0]) < 20:
            raise E2eFailure(f"the demo lists share too few applicants {when}: {len(panes[0])}")
        self.check_panes(f"after matching {when}", {3: panes[0], 4: panes[1], 5: panes[2]})
        files = self.result_files()
        for name, lines in zip(model.result_names(first, second), panes):
            if name not in files:
                raise E2eFailure(f"no result file {name!r} {when}; the folder holds "
                                 f"{sorted(files)}")
            check(f"result file {name!r} {when}", files[name], model.file_content(lines))
        both, only1, only2 = (len(lines) - 1 for lines in panes)  # without the header
        # The first line; the second gives the budget figures, when places are known.
        self.check_status(f"after matching {when}",
                          f"В обоих списках: {both}, только в первом: {only1}, "
                          f"только во втором: {only2}. Файлы — в папке "
                          f"{os.path.join(self.work, model.RESULT_DIR)}", first_line=True)
        return panes

    def check_status(self, when, expected=None, starts=None, ends=None, first_line=False):
        """The status line: the whole text (or its first line), or its beginning and end."""
        if expected is not None:
            read = (lambda: self.win.status_text().split("\n")[0]) if first_line \
                else self.win.status_text
            check_soon(f"status line {when}", read, expected)
            return
        text = self.win.status_text()
        if not (text.startswith(starts) and text.endswith(ends)):
            raise E2eFailure(f"status line {when}: {text!r}, expected {starts!r} … {ends!r}")


def typical_road(session, demo, args, work, root, artifacts):
    road = Road(session, demo, args.vrediteli, work, root, artifacts)
    win, titles, cat = road.win, demo.titles(), demo.catalogue
    win.wait_shown()

    log("start-up: selectors filled, items 31 and 30 chosen, places shown, panes empty")
    for row in (1, 2):
        check(f"items of selector {row}", win.selector_items(row), titles)
    check("selector 1 after start-up", win.selector_text(1), titles[31])
    check("selector 2 after start-up", win.selector_text(2), titles[30])
    road.check_places(1, 31, "after start-up")
    road.check_places(2, 30, "after start-up")
    road.check_panes("after start-up", {n: [] for n in range(1, 6)})

    log("picking a specialty in each selector loads its list and shows its places")
    win.pick(1, 32)
    check_soon("selector 1 after picking item 32", lambda: win.selector_text(1), titles[32])
    road.check_panes("after picking item 32 in selector 1", {1: road.pane_list(32)})
    road.check_places(1, 32, "after picking item 32 in selector 1")
    road.check_status("after picking item 32 in selector 1",
                      starts=f"Список 1: {len(road.pane_list(32))} строк",
                      ends=f", специальность «{titles[32]}»")
    win.pick(2, 29)
    check_soon("selector 2 after picking item 29", lambda: win.selector_text(2), titles[29])
    road.check_panes("after picking item 29 in selector 2", {2: road.pane_list(29)})
    road.check_places(2, 29, "after picking item 29 in selector 2")

    road.command("Задержать вредителей!")
    road.check_match(road.pane_list(32), road.pane_list(29), titles[32], titles[29],
                     "of two site lists", spoil=args.break_expectation)
    # What the Ukrainian run must show and write byte for byte.
    russian = ({n: win.pane_text(n) for n in range(1, 6)}, road.result_files())
    command_line_agrees(args.vrediteli, demo, root, work, titles[32], titles[29],
                        road.result_files(), road.pane_list(32), road.pane_list(29))
    overlap_agrees(args.vrediteli, demo, root, work)
    find_all_agrees(args.vrediteli, demo, root, work, 32)
    shot = os.path.join(artifacts, "typical-road.png")
    e = win.frame().queryComponent().getExtents(0)  # screen coordinates
    session.screenshot(shot, (e.x, e.y, e.width, e.height))
    log(f"screenshot: {shot}")
    find_me_step(road, demo, 32, 29, artifacts)

    log("typing the first letters of a title completes it and loads that list")
    finance = demo.index_of("Фінанси")
    typed = "фін"
    completed = typed + titles[finance][len(typed):]
    win.type_into(1, typed)
    check_soon("selector 1 after typing 'фін'", lambda: win.selector_text(1), completed)
    check("highlighted completion in selector 1", win.selector_selection(1),
          (len(typed), len(completed)))
    road.check_panes("after typing 'фін' in selector 1",
                     {1: road.pane_list(finance), 3: [], 4: [], 5: []})
    road.check_places(1, finance, "after typing 'фін' in selector 1")

    log("a page address typed into a selector and Enter load that page")
    address = root + "/2010/" + cat[0]["href"][2:]
    win.type_into(2, address)
    check_soon("selector 2 after typing an address", lambda: win.selector_text(2), address)
    road.check_panes("after typing an address in selector 2",
                     {2: road.pane_list(29), 3: [], 4: [], 5: []})
    win.press_enter()
    road.check_panes("after Enter on a typed address", {2: road.pane_list(0)})
    road.check_places(2, 29, "after loading a typed address (unchanged)")

    log("lists from the two text files, then matching them")
    file1 = model.file_lines(demo.file_bytes("in1.txt"))
    file2 = model.file_lines(demo.file_bytes("in2.txt"))
    road.command("Из файла 1")
    road.check_panes("after 'Из файла 1'", {1: file1})
    road.check_status("after 'Из файла 1'", starts=f"Список 1: {len(file1)} строк",
                      ends=f" из файла {work}/in1.txt")
    log("Ctrl+2: 'Из файла 2' by its shortcut")
    session.key("ctrl+2")
    road.check_panes("after Ctrl+2", {2: file2})
    before = set(road.result_files())
    road.command("Задержать вредителей!")
    panes = model.match(file1, file2)
    road.check_panes("after matching the two files", {3: panes[0], 4: panes[1], 5: panes[2]})
    check_address_named_files(road.result_files(), before, completed, address, panes)

    log("a stalled page: Отмена in the progress window ends the fetch without a message")
    stalled = session.start_stalling_server() + "/2010/stalled.html"
    win.type_into(2, stalled)
    check_soon("selector 2 after typing the stalled address", lambda: win.selector_text(2),
               stalled)
    road.check_panes("after typing the stalled address", {2: file2, 3: [], 4: [], 5: []})
    win.press_enter()
    shown = win.cancel_fetch()
    for expected in (stalled, "Попытка 1 из 5"):
        if expected not in shown:
            raise E2eFailure(f"the progress window does not show {expected!r}: {shown}")
    if win.alert():
        raise E2eFailure(f"a message box after Отмена: {win.alert().text!r}")
    road.check_panes("after cancelling the stalled fetch", {1: file1, 2: file2})
    road.check_status("after cancelling the stalled fetch", "")
    session.stop_program(session.servers.pop("stalling"))

    failure_roads_in_a_running_window(road, demo, file1, completed)
    session.stop_program(road.proc)
    return russian


# The Ukrainian window: its panes' names and its menu bar; the Russian captions must be gone.
UK_PANE_CAPTIONS = {
    1: "Камера попереднього ув’язнення (Спеціальність 1)",
    2: "Камера попереднього ув’язнення (Спеціальність 2)",
    3: "Загальна камера (вони подали на 2 спеціальності)",
    4: "Камера суворого режиму №1",
    5: "Камера суворого режиму №2",
}
UK_MENU = ["Затримати шкідників!", "Стерти шкідників з лиця Землі!", "З файлу 1", "З файлу 2",
           "Знайти себе…", "Усі спеціальності…", "Файли і сайт", "Мова", "Довідка"]
RU_MENU = ["Задержать вредителей!", "Стереть вредителей с лица Земли!", "Из файла 1",
           "Из файла 2", "Найти себя…", "Все специальности…", "Файлы и сайт", "Язык", "Справка"]


def ukrainian_road(session, demo, args, scratch, root, artifacts, russian):
    """The same two site lists matched in a window started with --lang uk: the captions are
    Ukrainian, the panes and the result files are the Russian run's byte for byte."""
    work = os.path.join(scratch, "work-uk")
    os.makedirs(work)
    road = Road(session, demo, args.vrediteli, work, root, artifacts, ("--lang", "uk"),
                UK_PANE_CAPTIONS, "vrediteli-uk.log")
    win, titles = road.win, demo.titles()
    win.wait_shown()
    log("in Ukrainian: the window's title, its menu bar and its panes' captions")
    check("window title with --lang uk", win.frame().name, "Шкідники")
    menu = win.menu_captions()
    missing = [c for c in UK_MENU if c not in menu]
    left = [c for c in RU_MENU if c in menu]
    if missing or left:
        raise E2eFailure(f"menu bar with --lang uk: {menu}; missing {missing}, Russian {left}")
    for n in range(1, 6):
        win.pane(n)  # found by its Ukrainian name
    win.pick(1, 32)
    check_soon("selector 1 after picking item 32 (uk)", lambda: win.selector_text(1), titles[32])
    check_soon("pane 1 (uk)", lambda: win.pane_text(1), russian[0][1])
    win.pick(2, 29)
    check_soon("pane 2 (uk)", lambda: win.pane_text(2), russian[0][2])
    road.command("Затримати шкідників!")
    panes, files = russian
    for n in range(3, 6):
        check_soon(f"pane {n} after matching (uk)", lambda n=n: win.pane_text(n), panes[n])
    check("result files (uk)", road.result_files(), files)
    both, only1, only2 = (panes[n].count("\n") for n in range(3, 6))  # lines but the header
    road.check_status("after matching (uk)",
                      f"В обох списках: {both}, лише в першому: {only1}, лише в другому: "
                      f"{only2}. Файли — у теці {os.path.join(work, model.RESULT_DIR)}",
                      first_line=True)
    session.stop_program(road.proc)


def find_me_step(road, demo, first, second, artifacts):
    win, session = road.win, road.session
    list1, list2 = road.pane_list(first), road.pane_list(second)
    log("the budget rules of both catalogue lists, as their panes' descriptions say them")
    rules = {}
    for number, index, lines in ((1, first, list1), (2, second, list2)):
        entry = demo.catalogue[index]
        rules[number] = model.budget_rules_text(int(entry["budget"]), int(entry["total"]),
                                                len(lines))
        check_soon(f"the marks of pane {number}", lambda n=number: win.pane_marks(n),
                   rules[number])

    # An applicant on both lists just past list 1's budget places, so that pane 1 scrolls to
    # its budget rule (any shared one further down when there is none).
    searched2 = model.whole_text(list2)[5:]
    budget1 = int(demo.catalogue[first]["budget"])
    shared = [i for i, line in enumerate(list1) if i >= 3 and line[5:] in searched2]
    near = [i for i in shared if budget1 < i + 1 <= budget1 + 5]
    line = list1[(near or shared)[0]]
    name = line[5:].split(None, 1)[1].lower()
    log(f"find me: {name!r}, on both lists")
    win.find(name)
    expected = model.find_me(list1, list2, name)
    check_soon("the figures beside the find field", win.find_figures, expected)
    place = list1.index(line) + 1
    if f"выбрана строка {place}" not in win.pane_marks(1):
        raise E2eFailure(f"pane 1 does not say its found line {place}: {win.pane_marks(1)!r}")
    shot = os.path.join(artifacts, "find-me.png")
    e = win.frame().queryComponent().getExtents(0)
    session.screenshot(shot, (e.x, e.y, e.width, e.height))
    log(f"screenshot: {shot}")

    session.key("Escape")
    check_soon("the marks of pane 1 after Escape", lambda: win.pane_marks(1), rules[1])


def run_without_display(program, arguments, folder):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")}
    done = subprocess.run([program] + arguments, cwd=folder, env=env, capture_output=True,
                          timeout=60)
    if done.returncode != 0:
        raise E2eFailure(f"{arguments[2:]} without a display ended with {done.returncode}: "
                         f"{done.stderr.decode('utf-8', 'replace')!r}")
    return json.loads(done.stdout.decode("utf-8"))


def command_line_agrees(program, demo, root, work, first, second, window_files, list1,
                        list2):
    log("the command line, without a display: the catalogue, and the same files as the window")
    entries = run_without_display(program, ["--site-root", root, "catalogue", "--json"], work)
    check("catalogue from the command line",
          [(e["index"], e["title"], e["total"], e["budget"], e["url"]) for e in entries],
          [(i, demo.title(i), c["total"], c["budget"], root + "/2010/" + c["href"][2:])
           for i, c in enumerate(demo.catalogue)])
    out = os.path.join(work, "command-line")
    result = run_without_display(program, ["--site-root", root, "match", first, second,
                                           "--output-dir", out, "--json"], work)
    names = model.result_names(first, second)
    folder = os.path.join(out, model.RESULT_DIR)
    check("files named by the command line", result["files"],
          [os.path.join(folder, name) for name in names])
    for name, key in zip(names, ("both", "only1", "only2")):
        with open(os.path.join(folder, name), "rb") as f:
            written = f.read()
        check(f"command line's {name!r} against the window's", written, window_files[name])
        check(f"count {key!r} of the command line", result[key], written.count(b"\r\n") - 1)
    check("lines with namesakes from the command line",
          [result[key] for key in ("ambiguous_both", "ambiguous_only1", "ambiguous_only2")],
          list(model.ambiguous_counts(list1, list2)))


def overlap_agrees(program, demo, root, work):
    """`overlap --json` against the matching model, for several pairs of the demo's lists."""
    log("the overlap of every specialty, without a display, against matching pairs")
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")}
    done = subprocess.run([program, "--site-root", root, "overlap", "--json"], cwd=work,
                          env=env, capture_output=True, timeout=120)
    if done.returncode not in (0, 1):
        raise E2eFailure(f"overlap ended with {done.returncode}: "
                         f"{done.stderr.decode('utf-8', 'replace')!r}")
    result = json.loads(done.stdout.decode("utf-8"))
    failed = set(result["failed"])
    rows = [i for i in range(len(demo.catalogue)) if demo.title(i) not in failed]
    check("titles of the overlap", result["titles"], [demo.title(i) for i in rows])
    lists = {i: demo.page_lines(demo.catalogue[i]["href"]) for i in rows}
    check("sizes of the overlap", result["sizes"], [len(lists[i]) for i in rows])
    pairs = [(i, j) for i, j in [(32, 29), (29, 32), (0, 1), (5, 9), (9, 5), (23, 25), (12, 40)]
             if i in lists and j in lists]
    if len(pairs) < 5:
        raise E2eFailure(f"the overlap left out too many demo lists: {sorted(failed)}")
    log(f"  {len(rows)} lists, {len(failed)} failed; pairs checked: {pairs}")
    for i, j in pairs:
        r, c = rows.index(i), rows.index(j)
        expected = len(model.match(lists[i], lists[j])[0]) - 1  # without the header
        check(f"overlap of {demo.title(i)!r} with {demo.title(j)!r}", result["shared"][r][c],
              expected)


def find_all_agrees(program, demo, root, work, index):
    """`find NAME --all --json` against the model, for a surname of list `index` typed in
    capitals, so that it is found on several lines of several lists. (The demo's lists hold no
    two equal lines, so every namesakes array is empty here; the tests in tests/cli have some.)"""
    lines = demo.page_lines(demo.catalogue[index]["href"])
    name = lines[len(lines) // 2].split(None, 2)[2].split()[0].upper()
    log(f"find {name!r} in every specialty, without a display")
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")}
    done = subprocess.run([program, "--site-root", root, "find", name, "--all", "--json"],
                          cwd=work, env=env, capture_output=True, timeout=120)
    if done.returncode != 0:
        raise E2eFailure(f"find --all ended with {done.returncode}: "
                         f"{done.stderr.decode('utf-8', 'replace')!r}")
    result = json.loads(done.stdout.decode("utf-8"))
    failed = set(result["failed"])
    lists = {i: demo.page_lines(c["href"]) for i, c in enumerate(demo.catalogue)
             if demo.title(i) not in failed}
    if index not in lists:
        raise E2eFailure(f"find --all left out the list it took the name from: {sorted(failed)}")
    expected = model.find_all(demo, lists, name)
    log(f"  {len(expected)} lines on {len({e['index'] for e in expected})} lists, "
        f"{sum(1 for e in expected if e['namesakes'])} with namesakes")
    check("name of find --all", result["name"], name)
    check("specialties of find --all", result["specialties"], expected)
    check("matches of find --all", result["matches"], len(expected))


def check_address_named_files(files, before, first, address, panes):
    """The files named after a typed address: characters that cannot stand in a file name are
    replaced (by a character of the program's choice), everything else is kept."""
    new = sorted(set(files) - before)
    unsafe = set('/\\:*?"<>|')

    def fits(name, pattern):
        return len(name) == len(pattern) and all(
            n == p or (p in unsafe and n not in "/\0") for n, p in zip(name, pattern))

    for pattern, lines in zip(model.result_names(first, address), panes):
        found = [n for n in new if fits(n, pattern)]
        if len(found) != 1:
            raise E2eFailure(f"no single result file named like {pattern!r}; new files: {new}")
        check(f"result file {found[0]!r}", files[found[0]], model.file_content(lines))


def failure_roads_in_a_running_window(road, demo, file1, first):
    win, work = road.win, road.work
    log("a missing list file: the message names its full path, the pane keeps its list")
    os.rename(os.path.join(work, "in1.txt"), os.path.join(work, "in1.away"))
    road.command_failing("Из файла 1", f'Cannot open file "{work}/in1.txt". '
                                       "No such file or directory.")
    road.check_panes("after the failed 'Из файла 1'", {1: file1})
    os.rename(os.path.join(work, "in1.away"), os.path.join(work, "in1.txt"))

    log("a file in the place of the result folder: the message, and nothing is lost")
    accounting = demo.index_of("Облік і аудит")
    win.pick(2, accounting)
    second = demo.title(accounting)
    road.check_panes("after picking 'Облік і аудит' in selector 2",
                     {2: road.pane_list(accounting), 3: [], 4: [], 5: []})
    folder = os.path.join(work, model.RESULT_DIR)
    kept = folder + " (раньше)"
    os.rename(folder, kept)
    earlier = {n: open(os.path.join(kept, n), "rb").read() for n in os.listdir(kept)}
    blocker = b"not a folder\r\n"
    with open(folder, "wb") as f:
        f.write(blocker)
    name = model.result_names(first, second)[0]
    road.command_failing("Задержать вредителей!",
                         f'Cannot create file "{folder}/{name}". Not a directory.')
    panes = model.match(file1, road.pane_list(accounting))
    road.check_panes("after matching into a blocked folder", {3: panes[0], 4: [], 5: []})
    check("the file in the result folder's place", open(folder, "rb").read(), blocker)
    check("the earlier result files", {n: open(os.path.join(kept, n), "rb").read()
                                       for n in os.listdir(kept)}, earlier)

    log("'Стереть вредителей с лица Земли!' empties the panes, selectors and labels stay")
    road.command("Стереть вредителей с лица Земли!")
    road.check_panes("after clearing", {n: [] for n in range(1, 6)})
    road.check_status("after clearing", "Все пять списков стёрты.")
    check("selector 1 after clearing", win.selector_text(1), first)
    check("selector 2 after clearing", win.selector_text(2), second)
    road.check_places(1, demo.index_of("Фінанси"), "after clearing")
    road.check_places(2, accounting, "after clearing")


def failing_start(session, demo, args, scratch, artifacts, how, root):
    log(f"start-up with the catalogue page failing ({how})")
    work = tempfile.mkdtemp(prefix="work-", dir=scratch)
    started = time.monotonic()
    road = Road(session, demo, args.vrediteli, work, root, artifacts)
    box = road.win.wait_alert("the message box of the failed start-up", 90)
    waited = time.monotonic() - started
    caption, text = box.caption, box.text
    log(f"  message after {waited:.1f} s: {text!r}")
    check(f"caption of the start-up failure ({how})", caption, CAPTION)
    address = root + "/2010/i2010i134.html"
    if address not in text:
        raise E2eFailure(f"the start-up failure ({how}) does not name the catalogue page "
                         f"{address!r}: {text!r}")
    road.win.frame()  # the window came first; the message is over it
    road.win.close_alert(box)
    road.win.wait_shown()
    for row in (1, 2):
        check(f"items of selector {row} after a failed start-up ({how})",
              road.win.selector_items(row), [])
        check(f"selector {row} after a failed start-up ({how})", road.win.selector_text(row), "")
    for label in (10, 11, 12, 13):
        check(f"Label{label} after a failed start-up ({how})", road.win.label_text(label), "")
    road.check_panes(f"after a failed start-up ({how})", {n: [] for n in range(1, 6)})
    session.stop_program(road.proc)


def die_with_parent():
    # Children get SIGTERM when this test process dies, even by SIGKILL.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, int(signal.SIGTERM))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vrediteli")
    parser.add_argument("demo_generator")
    parser.add_argument("--artifacts", default=None)
    parser.add_argument("--break-expectation", action="store_true")
    args = parser.parse_args()
    for tool in ("Xvfb", "dbus-daemon", "xdotool", "setxkbmap", "import"):
        if not shutil.which(tool):
            sys.exit(f"missing tool: {tool}")

    def stop(signum, _frame):
        raise Interrupted(f"stopped by signal {signum}" if signum != signal.SIGALRM
                          else f"the suite ran past its deadline of {SUITE_DEADLINE} s")
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGALRM, stop)
    signal.alarm(SUITE_DEADLINE)

    scratch = tempfile.mkdtemp(prefix="vr-e2e-")
    # The commands run without a display keep their settings and history in the scratch
    # folder, not in the home of whoever runs the tests.
    cli_home = os.path.join(scratch, "cli-home")
    os.environ.update({"HOME": cli_home, "XDG_CONFIG_HOME": os.path.join(cli_home, ".config"),
                       "XDG_DATA_HOME": os.path.join(cli_home, ".local", "share")})
    artifacts = os.path.abspath(args.artifacts or os.path.join(scratch, "artifacts"))
    os.makedirs(artifacts, exist_ok=True)
    session = Session(scratch, preexec=die_with_parent)
    session.procs.become_subreaper()
    started = time.monotonic()
    try:
        demo_dir = os.path.join(scratch, "demo")
        subprocess.run([args.demo_generator, demo_dir], check=True, timeout=60)
        demo = model.Demo(demo_dir)
        work = os.path.join(scratch, "work")
        os.makedirs(work)
        for name in ("in1.txt", "in2.txt"):
            shutil.copy(os.path.join(demo_dir, "files", name), work)

        session.start_desktop()
        root = session.start_server("demo", os.path.join(demo_dir, "site"))
        russian = typical_road(session, demo, args, work, root, artifacts)
        ukrainian_road(session, demo, args, scratch, root, artifacts, russian)

        empty = os.path.join(scratch, "empty-site")
        os.makedirs(empty)
        failing_start(session, demo, args, scratch, artifacts, "404",
                      session.start_server("empty", empty))
        failing_start(session, demo, args, scratch, artifacts, "closed port",
                      f"http://127.0.0.1:{session.closed_port()}")
    except (E2eFailure, Interrupted) as e:
        log(f"FAILED: {e}")
        if session.display:
            try:
                session.screenshot(os.path.join(artifacts, "failure.png"))
                log(f"screen at the failure: {artifacts}/failure.png")
            except Exception as shot_error:
                log(f"no screenshot of the failure: {shot_error}")
        return 1
    finally:
        signal.alarm(0)
        session.close()
        left = session.leftovers()
        shutil.rmtree(scratch, ignore_errors=True)
        log(f"finished in {time.monotonic() - started:.0f} s")
        if left:
            log(f"FAILED: processes left behind: {left}")
            return 1
    log("PASSED")
    return 0


if __name__ == "__main__":
    sys.exit(main())
