"""Processes of an end-to-end session and the way a person's actions reach the window.

A session owns a private X server (Xvfb), a private D-Bus session bus, the accessibility bus,
a static file server over the demo site and the program itself. Every process is started in
a process group of its own and stopped by that group's id when the session ends, whatever
happened. The window is read and driven through Qt's accessibility bridge (pyatspi); mouse
clicks and typing go through xdotool at extents the bridge reports.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


class E2eFailure(AssertionError):
    pass


class Interrupted(BaseException):
    """A signal or the suite's deadline; passes through every `except Exception`."""


_STARTED = time.monotonic()


def log(message):
    print(f"[{time.monotonic() - _STARTED:6.1f}] {message}", flush=True)


def wait_for(what, predicate, timeout=20.0, interval=0.1):
    """Polls `predicate` until it returns something true; fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except Exception as e:  # the tree changes under us while the window works
            last_error = e
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise E2eFailure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


class Processes:
    """Started processes, each the leader of its own process group."""

    def __init__(self, preexec=None):
        self._started = []  # (name, Popen)
        self._preexec = preexec

    def start(self, name, argv, **kwargs):
        proc = subprocess.Popen(argv, start_new_session=True, preexec_fn=self._preexec, **kwargs)
        self._started.append((name, proc))
        return proc

    def stop(self, proc, grace=3.0):
        """Stops the process group that `proc` leads: SIGTERM, then SIGKILL after `grace`."""
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(proc.pid, sig)
            except ProcessLookupError:
                break
            deadline = time.monotonic() + grace
            while time.monotonic() < deadline and self._group_alive(proc.pid):
                proc.poll()
                self._wait_ended()
                time.sleep(0.05)
            if not self._group_alive(proc.pid):
                break
        proc.poll()
        self._started = [(n, p) for n, p in self._started if p is not proc]

    @staticmethod
    def _group_alive(pgid):
        try:
            os.killpg(pgid, 0)
            return True
        except ProcessLookupError:
            return False
        except PermissionError:
            return True

    def stop_all(self):
        for name, proc in reversed(list(self._started)):
            try:
                self.stop(proc)
            except Exception as e:
                log(f"could not stop {name} (pid {proc.pid}): {e}")

    def leftovers(self):
        return [(n, p.pid) for n, p in self._started if self._group_alive(p.pid)]

    @staticmethod
    def become_subreaper():
        """Orphans of our children (the accessibility bus's own daemons) become ours, so that
        they can be waited for instead of lingering as zombies."""
        import ctypes
        PR_SET_CHILD_SUBREAPER = 36
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1)

    @staticmethod
    def adopted():
        """Live processes whose parent is this one: descendants whose parents have gone."""
        me, found = os.getpid(), []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == me and fields[0] != "Z":
                found.append(int(entry))
        return found

    def reap(self, grace=3.0):
        """Stops adopted descendants and waits for every child that has ended."""
        deadline = time.monotonic() + grace
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in self.adopted():
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            while time.monotonic() < deadline and self.adopted():
                self._wait_ended()
                time.sleep(0.05)
            deadline = time.monotonic() + grace
        self._wait_ended()

    @staticmethod
    def _wait_ended():
        while True:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return
            if pid == 0:
                return


class Session:
    """Xvfb, D-Bus, the accessibility bus and a static server; programs come and go."""

    def __init__(self, scratch, preexec=None):
        self.scratch = scratch
        self.procs = Processes(preexec)
        self.display = None
        self.env = None
        self.servers = {}

    # ---- the desktop -------------------------------------------------------------------

    def start_desktop(self):
        runtime = tempfile.mkdtemp(prefix="xdg-", dir=self.scratch)
        os.chmod(runtime, 0o700)
        read_fd, write_fd = os.pipe()
        xvfb = self.procs.start(
            "Xvfb",
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = self._read_line(pipe, xvfb, "Xvfb's display number")
        self.display = f":{number}"
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("DBUS_", "AT_SPI", "QT_", "WAYLAND", "XDG_"))}
        # A home of its own: the settings and the history the windows keep never mix with the
        # user's, nor with those of an earlier run.
        home = tempfile.mkdtemp(prefix="home-", dir=self.scratch)
        env.update({"DISPLAY": self.display, "XDG_RUNTIME_DIR": runtime,
                    "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                    "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
                    "NO_AT_BRIDGE": "0", "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"})
        dbus = self.procs.start(
            "dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--print-address"],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(dbus.stdout, dbus, "the bus address")
        self.procs.start("at-spi-bus-launcher",
                         ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = env
        # With a Ukrainian group in the keymap xdotool types Cyrillic through it; otherwise it
        # rebinds a spare key for each character, and a busy window loses some of them.
        subprocess.run(["setxkbmap", "-display", self.display, "-layout", "us,ua"], env=env,
                       check=True, timeout=30)
        # pyatspi finds the buses through this process's environment.
        os.environ.update({"DISPLAY": env["DISPLAY"], "XDG_RUNTIME_DIR": runtime,
                           "DBUS_SESSION_BUS_ADDRESS": env["DBUS_SESSION_BUS_ADDRESS"]})
        for key in [k for k in os.environ if k.startswith("AT_SPI")]:
            del os.environ[key]
        log(f"desktop on display {self.display}")

    @staticmethod
    def _read_line(stream, proc, what, timeout=15.0):
        import selectors
        sel = selectors.DefaultSelector()
        sel.register(stream, selectors.EVENT_READ)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if sel.select(timeout=0.2):
                line = stream.readline().strip()
                if line:
                    return line
            if proc.poll() is not None:
                break
        raise E2eFailure(f"no {what} (exit status {proc.poll()})")

    # ---- the demo site ----------------------------------------------------------------

    def start_server(self, name, directory):
        """A static file server on 127.0.0.1 and a free port; returns the site root."""
        proc = self.procs.start(
            f"http.server {name}",
            ["/usr/bin/python3", "-u", "-m", "http.server", "--bind", "127.0.0.1",
             "--directory", directory, "0"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self._read_line(proc.stdout, proc, "server address")
        # "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
        port = int(line.split(" port ")[1].split()[0])
        self.servers[name] = proc
        # Later lines (one per request on stderr, nothing more on stdout) must not block it.
        proc.stdout.close()
        return f"http://127.0.0.1:{port}"

    def start_tls_server(self, name, directory, certificate, key):
        """A static file server over TLS on 127.0.0.1 and a free port, presenting
        `certificate` (PEM, chain included) with `key`; returns the site root."""
        code = ("import functools, http.server, ssl, sys\n"
                "handler = functools.partial(http.server.SimpleHTTPRequestHandler,\n"
                "                            directory=sys.argv[1])\n"
                "server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)\n"
                "context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
                "context.load_cert_chain(sys.argv[2], sys.argv[3])\n"
                "server.socket = context.wrap_socket(server.socket, server_side=True)\n"
                "print(server.server_address[1], flush=True)\n"
                "server.serve_forever()\n")
        proc = self.procs.start(
            f"https server {name}",
            ["/usr/bin/python3", "-u", "-c", code, directory, certificate, key],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        port = int(self._read_line(proc.stdout, proc, "the https server's port"))
        proc.stdout.close()
        self.servers[name] = proc
        return f"https://127.0.0.1:{port}"

    def start_stalling_server(self):
        """A server on 127.0.0.1 that accepts connections and never answers; returns its
        root."""
        code = ("import socket\n"
                "s = socket.socket()\n"
                "s.bind(('127.0.0.1', 0))\n"
                "s.listen(8)\n"
                "print(s.getsockname()[1], flush=True)\n"
                "held = []\n"
                "while True:\n"
                "    held.append(s.accept()[0])\n")
        proc = self.procs.start("stalling server", ["/usr/bin/python3", "-u", "-c", code],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        port = int(self._read_line(proc.stdout, proc, "the stalling server's port"))
        proc.stdout.close()
        self.servers["stalling"] = proc
        return f"http://127.0.0.1:{port}"

    @staticmethod
    def closed_port():
        import socket
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            return s.getsockname()[1]

    # ---- the program ------------------------------------------------------------------

    def start_program(self, program, site_root, workdir, log_path, extra_args=()):
        env = dict(self.env)
        env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
                    "QT_QPA_PLATFORM": "xcb", "QT_SCALE_FACTOR": "1"})
        with open(log_path, "ab") as out:
            return self.procs.start("vrediteli",
                                    [program, "--site-root", site_root, *extra_args],
                                    cwd=workdir, env=env, stdout=out, stderr=out)

    def start_command(self, name, argv, workdir, log_path, env_changes):
        """A program as a desktop launcher starts it: `argv` in `workdir`, the desktop's
        environment changed by `env_changes` (a value of None removes the variable)."""
        env = dict(self.env)
        env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
                    "QT_QPA_PLATFORM": "xcb", "QT_SCALE_FACTOR": "1"})
        for key, value in env_changes.items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value
        with open(log_path, "ab") as out:
            return self.procs.start(name, argv, cwd=workdir, env=env, stdout=out, stderr=out)

    def stop_program(self, proc):
        self.procs.stop(proc)

    # ---- input and screen ---------------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=60,
                       stdout=subprocess.DEVNULL)

    def click(self, x, y):
        # "--sync" waits for the pointer to move, which it never does when it is there already.
        where = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.env,
                               check=True, timeout=60, capture_output=True, text=True).stdout
        if f"X={x}\nY={y}\n" not in where:
            self.xdotool("mousemove", "--sync", str(x), str(y))
        self.xdotool("click", "1")

    def type_text(self, text):
        # Cyrillic characters get lost below ~25 ms a key.
        self.xdotool("type", "--delay", "60", "--", text)

    def key(self, *keys):
        self.xdotool("key", "--delay", "60", *keys)

    def screenshot(self, path, crop=None):
        """The screen, or the rectangle `crop` = (x, y, width, height) of it, as a PNG."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        argv = ["import", "-display", self.display, "-window", "root"]
        if crop:
            x, y, w, h = crop
            argv += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
        subprocess.run(argv + [path], env=self.env, check=True, timeout=60)

    def close(self):
        self.procs.stop_all()
        self.procs.reap()

    def leftovers(self):
        return self.procs.leftovers() + [("adopted", pid) for pid in self.procs.adopted()]


def which_or_fail(*names):
    missing = [n for n in names if not shutil.which(n)]
    if missing:
        sys.exit(f"missing tools: {', '.join(missing)}")
