#!/usr/bin/python3
"""End-to-end test: a new user's first start from the desktop menu, on an https site.

    desktop_entry_test.py BUILD_DIR VR_DEMO_SITE [--artifacts DIR]

Installs the build into a scratch prefix with `cmake --install`, reads the installed desktop
entry and starts the window the way a desktop launcher does: its Exec line found on PATH, in
the folder the entry names (none: the home folder), with a fresh home and no XDG folders set.
The demo site is served over TLS with a certificate of a certificate authority made here,
which the system does not know. The user chooses that site in "Сайт…" with the authority's
file; the catalogue loads, the site is remembered, and the next start from the desktop entry
opens on it and writes its results into the home folder.
"""

import argparse
import ctypes
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import E2eFailure, Interrupted, Session, log, wait_for  # noqa: E402
import model  # noqa: E402

SUITE_DEADLINE = 240  # seconds; ctest's own limit is 300
APP_ID = "ua.vrediteli.Vrediteli"


def check(what, actual, expected):
    if actual != expected:
        raise E2eFailure(f"{what}: expected {expected!r}, got {actual!r}")


def check_soon(what, read, expected, timeout=60):
    last = [None]

    def settled():
        last[0] = read()
        return last[0] == expected

    try:
        wait_for(what, settled, timeout)
    except E2eFailure:
        raise E2eFailure(f"{what}: expected {expected!r}, got {last[0]!r}") from None


def specialties(count):
    """`count` with the Russian form of "специальность" that agrees with it."""
    if count % 10 == 1 and count % 100 != 11:
        return f"{count} специальность"
    if 2 <= count % 10 <= 4 and not 12 <= count % 100 <= 14:
        return f"{count} специальности"
    return f"{count} специальностей"


def install(build_dir, prefix):
    log(f"cmake --install into {prefix}")
    done = subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix],
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise E2eFailure(f"cmake --install failed: {done.stderr.strip()}")


def desktop_entry(prefix):
    """The [Desktop Entry] group of the installed entry, as a dict."""
    path = os.path.join(prefix, "share", "applications", APP_ID + ".desktop")
    if not os.path.isfile(path):
        raise E2eFailure(f"no installed desktop entry {path}")
    entry, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            if group == "[Desktop Entry]" and "=" in line:
                key, value = line.split("=", 1)
                entry[key.strip()] = value.strip()
    return entry


def launch_argv(entry, path):
    """The Exec line as a launcher runs it: field codes dropped (no files are given), the
    program looked up on PATH."""
    argv = [a for a in shlex.split(entry["Exec"]) if not (len(a) == 2 and a[0] == "%")]
    found = shutil.which(argv[0], path=path)
    if not found:
        raise E2eFailure(f"the desktop entry's program {argv[0]!r} is not on PATH {path}")
    return [found] + argv[1:]


def make_authority(folder):
    """A certificate authority the system does not know, and a certificate of it for
    127.0.0.1; returns (authority file, certificate chain, key)."""
    def openssl(*args):
        subprocess.run(["openssl", *args], cwd=folder, check=True, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out",
            "ca.pem", "-days", "2", "-subj", "/CN=Vrediteli e2e authority",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "site.key", "-out", "site.csr",
            "-subj", "/CN=127.0.0.1")
    with open(os.path.join(folder, "site.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                "extendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", "site.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-out", "site.pem", "-days", "2", "-extfile", "site.ext")
    return (os.path.join(folder, "ca.pem"), os.path.join(folder, "site.pem"),
            os.path.join(folder, "site.key"))


def start_from_entry(session, entry, home, prefix, artifacts):
    from window import Window
    path = os.path.join(prefix, "bin") + os.pathsep + session.env.get("PATH", "/usr/bin:/bin")
    argv = launch_argv(entry, path)
    workdir = entry.get("Path") or home
    log(f"desktop launch: {argv} in {workdir}")
    proc = session.start_command(
        "vrediteli", argv, workdir, os.path.join(artifacts, "vrediteli.log"),
        {"HOME": home, "PATH": path, "XDG_CONFIG_HOME": None, "XDG_DATA_HOME": None})
    return proc, Window(session, proc)


def first_start(session, demo, entry, home, prefix, root, authority, artifacts):
    proc, win = start_from_entry(session, entry, home, prefix, artifacts)
    win.wait_shown()
    # No site is known yet: the built-in one is tried, and fails unless something serves it.
    outcome = wait_for("the first start to end", lambda: win.alert() or win.selector_items(1),
                       60)
    if not isinstance(outcome, list):
        log(f"  first start: {outcome.text!r}")
        if "Cannot load page" not in outcome.text:
            raise E2eFailure(f"the first start failed with an unexpected message: "
                             f"{outcome.text!r}")
        win.close_alert(outcome)

    log("'Сайт…': the https site with its certificate authority")
    win.menu_command_by_mouse("Файлы и сайт", "Сайт…")
    dialog = wait_for("the site dialog", lambda: win.dialog("Сайт"), 20)
    win.type_in_field(win.field(dialog, "Адрес сайта"), root)
    win.type_in_field(win.field(dialog, "Файл центра сертификации"), authority)
    win.click_button(dialog, "Загрузить")
    titles = demo.titles()
    check_soon("the status line after choosing the site", win.status_text,
               f"Сайт {root}: {specialties(len(titles))}.")
    check("items of selector 1 from the https site", win.selector_items(1), titles)
    config = os.path.join(home, ".config", "vrediteli")
    remembered = "".join(open(os.path.join(config, n), encoding="utf-8").read()
                         for n in os.listdir(config))
    if root not in remembered or authority not in remembered:
        raise E2eFailure(f"the site and its authority are not remembered in {config}: "
                         f"{remembered!r}")
    shot = os.path.join(artifacts, "desktop-entry-https.png")
    e = win.frame().queryComponent().getExtents(0)
    session.screenshot(shot, (e.x, e.y, e.width, e.height))

    log("'История…' shows where the history of the loaded catalogue went")
    history = os.path.join(home, ".local", "share", "vrediteli", "history.sqlite")
    win.menu_command_by_mouse("Файлы и сайт", "История…")
    dialog = wait_for("the history dialog", lambda: win.dialog("История"), 20)
    where = [o.name for o in win.labels_of(dialog) if o.name.startswith("История пишется")]
    if not where or f"«{history}»" not in where[0]:
        raise E2eFailure(f"the history dialog does not name {history}: {where}")
    e = dialog.queryComponent().getExtents(0)
    session.screenshot(os.path.join(artifacts, "history-dialog.png"),
                       (e.x, e.y, e.width, e.height))
    win.click_button(dialog, "Отмена")
    wait_for("the history dialog to close", lambda: win.dialog("История") is None, 10)
    session.stop_program(proc)


def next_start(session, demo, entry, home, prefix, root, artifacts):
    log("the next start from the desktop entry opens on the remembered https site")
    proc, win = start_from_entry(session, entry, home, prefix, artifacts)
    win.wait_shown()
    titles = demo.titles()
    check_soon("items of selector 1 at the next start", lambda: win.selector_items(1), titles)
    if win.alert():
        raise E2eFailure(f"the next start showed a message: {win.alert().text!r}")
    first, second = titles[32], titles[29]
    win.pick(1, 32)
    check_soon("pane 1 from the https site", lambda: win.pane_text(1),
               model.shown_text(demo.page_lines(demo.catalogue[32]["href"])))
    win.pick(2, 29)
    check_soon("pane 2 from the https site", lambda: win.pane_text(2),
               model.shown_text(demo.page_lines(demo.catalogue[29]["href"])))
    log("Ctrl+Alt+1, the key of 'Что изменилось в списке 1…': one version is nothing to compare")
    win.session.click(*win.center_of(win.pane(1)))
    win.session.key("ctrl+alt+1")
    box = win.wait_alert("the message of 'Что изменилось в списке 1…'", 20)
    text = box.text
    win.close_alert(box)
    check("the message of 'Что изменилось в списке 1…'", text,
          "Список 1 ещё не с чем сравнить: в истории меньше двух его версий.")
    box = win.command("Задержать вредителей!")
    if box:
        raise E2eFailure(f"the match showed a message: {box.text!r}")
    folder = os.path.join(home, model.RESULT_DIR)
    names = model.result_names(first, second)
    wait_for(f"the result files in the home folder {folder}",
             lambda: os.path.isdir(folder) and sorted(os.listdir(folder)) == sorted(names), 30)
    history = os.path.join(home, ".local", "share", "vrediteli", "history.sqlite")
    if not os.path.isfile(history):
        raise E2eFailure(f"no history at {history}")
    session.stop_program(proc)


def die_with_parent():
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, int(signal.SIGTERM))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("demo_generator")
    parser.add_argument("--artifacts", default=None)
    args = parser.parse_args()
    for tool in ("Xvfb", "dbus-daemon", "xdotool", "setxkbmap", "import", "openssl", "cmake"):
        if not shutil.which(tool):
            sys.exit(f"missing tool: {tool}")

    def stop(signum, _frame):
        raise Interrupted(f"stopped by signal {signum}" if signum != signal.SIGALRM
                          else f"the suite ran past its deadline of {SUITE_DEADLINE} s")
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGALRM, stop)
    signal.alarm(SUITE_DEADLINE)

    scratch = tempfile.mkdtemp(prefix="vr-e2e-entry-")
    artifacts = os.path.abspath(args.artifacts or os.path.join(scratch, "artifacts"))
    os.makedirs(artifacts, exist_ok=True)
    session = Session(scratch, preexec=die_with_parent)
    session.procs.become_subreaper()
    started = time.monotonic()
    try:
        prefix = os.path.join(scratch, "prefix")
        install(os.path.abspath(args.build_dir), prefix)
        entry = desktop_entry(prefix)
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        demo_dir = os.path.join(scratch, "demo")
        subprocess.run([args.demo_generator, demo_dir], check=True, timeout=60)
        demo = model.Demo(demo_dir)
        tls = os.path.join(scratch, "tls")
        os.makedirs(tls)
        authority, chain, key = make_authority(tls)

        session.start_desktop()
        root = session.start_tls_server("demo", os.path.join(demo_dir, "site"), chain, key)
        first_start(session, demo, entry, home, prefix, root, authority, artifacts)
        next_start(session, demo, entry, home, prefix, root, artifacts)
    except (E2eFailure, Interrupted, subprocess.SubprocessError) as e:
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
