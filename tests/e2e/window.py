"""The program's window as a screen reader sees it, and a person's hands on it.

Everything is found through Qt's accessibility bridge as a person would find it: menu items,
panes and labels by their captions, selectors by the caption that labels them, place values by
the caption they are read with. Clicks and typing go through xdotool at extents the bridge
reports.
"""

import time

import pyatspi
from gi.repository import Atspi

from harness import E2eFailure, log, wait_for

# Reads answer at once; only menu commands wait for the program, and they run in threads.
pyatspi.setTimeout(20000, 20000)

# The caption of each pane, as it names the pane.
PANE_CAPTIONS = {
    1: "Камера предварительного заключения (Специальность 1)",
    2: "Камера предварительного заключения (Специальность 2)",
    3: "Общественная камера (они подали на 2 специальности)",
    4: "Камера строгого режима №1",
    5: "Камера строгого режима №2",
}
# Place labels: (row, what) by their old numbers, as the tests count them.
PLACE_LABELS = {10: (1, "Всего мест:"), 11: (1, "Бюджет:"), 12: (2, "Всего мест:"),
                13: (2, "Бюджет:")}


def _children(obj):
    return [c for c in obj if c is not None]


def _walk(obj):
    yield obj
    for child in _children(obj):
        yield from _walk(child)


def _extents(obj):
    e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def _center(obj):
    e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if e.width <= 0 or e.height <= 0:
        raise E2eFailure(f"{obj.getRoleName()} {obj.name!r} has no extents on screen")
    return e.x + e.width // 2, e.y + e.height // 2


def _action_index(obj, names):
    actions = obj.queryAction()
    found = [actions.getName(i) for i in range(actions.nActions)]
    for i, name in enumerate(found):
        if name.lower() in names:
            return i
    raise E2eFailure(f"{obj.getRoleName()} {obj.name!r} offers no {names[0]!r} action ({found})")


def _text(obj):
    return obj.queryText().getText(0, -1)


class Alert:
    def __init__(self, obj):
        self.obj = obj
        self.caption = obj.name
        labels = [o for o in _walk(obj) if o.getRoleName() == "label" and o.name]
        self.text = "\n".join(label.name for label in labels)

    def close(self):
        button = next(o for o in _walk(self.obj) if o.getRoleName() == "push button")
        button.queryAction().doAction(_action_index(button, ("press", "click")))


class Window:
    def __init__(self, session, proc, pane_captions=None):
        self.session = session
        self.proc = proc
        # The panes' names in the window's language (the original ones unless told).
        self.pane_captions = pane_captions or PANE_CAPTIONS
        self.app = wait_for("the program on the accessibility bus", self._find_app, timeout=60)
        # Names and states change while we look; no event loop runs here to refresh a cache.
        self.app.set_cache_mask(Atspi.Cache.NONE)

    def _find_app(self):
        if self.proc.poll() is not None:
            raise E2eFailure(f"the program ended with status {self.proc.returncode}")
        for app in _children(pyatspi.Registry.getDesktop(0)):
            if app.get_process_id() == self.proc.pid:
                return app
        return None

    # ---- parts of the window ---------------------------------------------------------------

    def frame(self):
        frames = [c for c in _children(self.app) if c.getRoleName() == "frame"]
        if not frames:
            raise E2eFailure("the main window is not shown")
        return frames[0]

    def wait_shown(self, timeout=60):
        return wait_for("the main window", lambda: self.frame() and self._client(), timeout)

    def _client(self):
        return next(c for c in _children(self.frame()) if c.getRoleName() == "filler")

    def _of_role(self, role):
        return [c for c in _children(self._client()) if c.getRoleName() == role]

    def pane(self, number):
        caption = self.pane_captions[number]
        for obj in self._of_role("text"):
            if obj.name == caption:
                return obj
        raise E2eFailure(f"no pane named {caption!r}")

    def pane_text(self, number):
        return _text(self.pane(number))

    def label(self, caption):
        for obj in self._of_role("label"):
            if obj.name == caption:
                return obj
        raise E2eFailure(f"no label {caption!r}")

    def label_text(self, number):
        """The value a place label shows, read from its accessible name "Всего мест: 131":
        of the labels read with that caption, the row's one right of its caption."""
        row, caption = PLACE_LABELS[number]
        top = self.selector(row).queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y
        near = []
        for obj in self._of_role("label"):
            if obj.name.startswith(caption):
                x, y, _, _ = _extents(obj)
                near.append((abs(y - top), -x, obj))
        if not near:
            raise E2eFailure(f"no label read as {caption!r}")
        # The row's two labels with that caption lie nearest its selector; the value is right.
        near.sort(key=lambda t: (t[0] // 40, t[1]))
        return near[0][2].name[len(caption):].strip()

    def status_text(self):
        bar = [c for c in _children(self.frame()) if c.getRoleName() == "status bar"]
        if not bar:
            raise E2eFailure("no status line")
        labels = [o for o in _walk(bar[0]) if o.getRoleName() == "label"]
        return labels[0].name if labels else ""

    def labelled_by(self, obj):
        """The names of the labels a control is labelled by."""
        names = []
        for relation in obj.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
        return names

    def selector(self, number):
        caption = self.pane_captions[number] + ":"
        boxes = [b for b in self._of_role("combo box") if caption in self.labelled_by(b)]
        if len(boxes) != 1:
            raise E2eFailure(f"expected one selector labelled {caption!r}, found {len(boxes)}")
        return boxes[0]

    def _selector_edit(self, number):
        return next(c for c in _children(self.selector(number)) if c.getRoleName() == "text")

    def selector_text(self, number):
        return _text(self._selector_edit(number))

    def selector_selection(self, number):
        text = self._selector_edit(number).queryText()
        if text.getNSelections() == 0:
            return None
        return tuple(text.getSelection(0))

    def selector_items(self, number):
        lists = [c for c in _children(self.selector(number)) if c.getRoleName() == "list"]
        return [item.name for item in _children(lists[0])] if lists else []

    def menu_captions(self):
        bar = next(c for c in _children(self.frame()) if c.getRoleName() == "menu bar")
        return [item.name for item in _children(bar)]

    def menu_item(self, caption):
        bar = next(c for c in _children(self.frame()) if c.getRoleName() == "menu bar")
        for item in _children(bar):
            if item.name == caption:
                return item
        raise E2eFailure(f"no menu item {caption!r} (menu: {[i.name for i in _children(bar)]})")

    def alert(self):
        for obj in _children(self.app):
            if obj.getRoleName() == "alert":
                return Alert(obj)
        return None

    def progress_window(self):
        for obj in _children(self.app):
            if obj.getRoleName() == "dialog" and obj.name == "Загрузка страницы":
                return obj
        return None

    # ---- a person's actions --------------------------------------------------------------

    def command(self, caption):
        """Performs a menu command through its accessible action; returns when the command
        has ended, with the message box it showed, if any."""
        item = self.menu_item(caption)
        index = _action_index(item, ("press", "click"))
        log(f"menu: {caption}")
        try:
            item.queryAction().doAction(index)
        except Exception as e:
            # A command that opens a message box answers only when the box is closed.
            box = self.alert()
            if box:
                return box
            raise E2eFailure(f"menu command {caption!r} failed: {e}") from None
        return self.alert()

    def command_expecting_box(self, caption, timeout=30):
        """Clicks a menu command that is to show a message box, and returns the box. The
        accessible action would not answer until the box closes, so the mouse does it."""
        item = self.menu_item(caption)
        _action_index(item, ("press", "click"))
        log(f"menu (click): {caption}")
        self.session.click(*_center(item))
        return self.wait_alert(f"a message box from {caption!r}", timeout)

    def wait_alert(self, what, timeout):
        return wait_for(what, self.alert, timeout)

    def close_alert(self, box):
        box.close()
        wait_for("the message box to close", lambda: self.alert() is None, 10)

    def pick(self, number, index):
        """Opens selector `number`'s list and clicks item `index`, scrolling the list with the
        mouse wheel until the item is in view."""
        box = self.selector(number)
        box.queryAction().doAction(_action_index(box, ("showmenu", "press")))
        view = next(c for c in _children(box) if c.getRoleName() == "list")
        wait_for(f"the list of selector {number} to open",
                 lambda: _extents(view)[3] > 0 and view.getState().contains(
                     pyatspi.STATE_SHOWING), 10)
        item = view[index]
        log(f"selector {number}: pick {item.name!r}")
        for _ in range(40):
            lx, ly, lw, lh = _extents(view)
            ix, iy, iw, ih = _extents(item)
            if ly <= iy and iy + ih <= ly + lh:
                break
            self.session.xdotool("mousemove", "--sync", str(lx + lw // 2), str(ly + lh // 2))
            self.session.xdotool("click", "5" if iy > ly else "4")
            time.sleep(0.1)
        else:
            raise E2eFailure(f"item {index} of selector {number} never came into view")
        self.session.click(ix + iw // 2, iy + ih // 2)
        wait_for("the list to close", lambda: not view.getState().contains(
            pyatspi.STATE_SHOWING) or _extents(view)[3] == 0, 10)

    def type_into(self, number, text, select_all=True):
        """Clicks into selector `number`'s text field and types `text` there."""
        self.session.click(*_center(self._selector_edit(number)))
        if select_all:
            self.session.key("ctrl+a")
        log(f"selector {number}: type {text!r}")
        self.session.type_text(text)

    def cancel_fetch(self, timeout=30):
        """Waits for the progress window of a fetch and presses its "Отмена"; returns the
        texts the window showed."""
        dialog = wait_for("the progress window", self.progress_window, timeout)
        texts = [o.name for o in _walk(dialog) if o.getRoleName() == "label" and o.name]
        button = next(o for o in _walk(dialog)
                      if o.getRoleName() == "push button" and o.name == "Отмена")
        log("progress window: Отмена")
        button.queryAction().doAction(_action_index(button, ("press", "click")))
        wait_for("the progress window to close", lambda: self.progress_window() is None, 10)
        return texts

    def menu_command_by_mouse(self, menu_caption, item_caption):
        """Opens the drop-down `menu_caption` of the menu bar with the mouse and clicks its
        item `item_caption`: the way to a command that opens a dialog, which an accessible
        action would wait for."""
        title = self.menu_item(menu_caption)
        log(f"menu: {menu_caption} → {item_caption}")
        self.session.click(*_center(title))
        item = wait_for(f"{item_caption!r} in the menu {menu_caption!r}",
                        lambda: self._showing_item(item_caption), 10)
        self.session.click(*_center(item))

    def _showing_item(self, caption):
        for obj in _walk(self.app):
            if (obj.getRoleName() == "menu item" and obj.name.split("\t")[0] == caption
                    and obj.getState().contains(pyatspi.STATE_SHOWING)
                    and _extents(obj)[2] > 0):
                return obj
        return None

    def dialog(self, title):
        for obj in _children(self.app):
            if obj.getRoleName() == "dialog" and obj.name == title:
                return obj
        return None

    def field(self, dialog, name):
        """The text field named `name` in `dialog`, or labelled "`name`:" (an editable combo
        box is read by its text, and found by its label); for a combo box, its text."""
        for obj in _walk(dialog):
            if obj.getRoleName() in ("text", "combo box") and (
                    obj.name == name or name + ":" in self.labelled_by(obj)):
                if obj.getRoleName() == "combo box":
                    return next(c for c in _children(obj) if c.getRoleName() == "text")
                return obj
        seen = [(o.getRoleName(), o.name) for o in _walk(dialog)]
        raise E2eFailure(f"no field {name!r} in the dialog {dialog.name!r}: {seen}")

    def type_in_field(self, field, text):
        self.session.click(*_center(field))
        self.session.key("ctrl+a")
        log(f"type {text!r}")
        self.session.type_text(text)
        wait_for(f"{text!r} in the field", lambda: _text(field) == text, 10)

    @staticmethod
    def center_of(obj):
        return _center(obj)

    @staticmethod
    def labels_of(dialog):
        return [o for o in _walk(dialog) if o.getRoleName() == "label"]

    def click_button(self, dialog, caption):
        button = next((o for o in _walk(dialog)
                       if o.getRoleName() == "push button" and o.name == caption), None)
        if button is None:
            raise E2eFailure(f"no button {caption!r} in the dialog {dialog.name!r}")
        log(f"button: {caption}")
        self.session.click(*_center(button))

    def press_enter(self):
        self.session.key("Return")

    # ---- find me -------------------------------------------------------------------------

    def pane_marks(self, number):
        """What the marks beside pane `number` say: the pane's accessible description."""
        return self.pane(number).description

    def _named(self, role, name):
        for obj in _walk(self.frame()):
            if obj.getRoleName() == role and obj.name == name:
                return obj
        return None

    def find_field(self):
        return self._named("text", "Фамилия и имя для поиска")

    def find_figures(self):
        """The figures beside the find field: the description of the label named for them."""
        label = self._named("label", "Место в списках")
        return label.description if label is not None else None

    def find(self, name):
        """Ctrl+F, then `name` typed into the find field."""
        self.session.click(*_center(self.pane(1)))  # the window has the keyboard
        self.session.key("ctrl+f")
        field = wait_for("the find field", lambda: (f := self.find_field()) is not None and
                         f.getState().contains(pyatspi.STATE_SHOWING) and f, 10)
        wait_for("the find field to take the keyboard",
                 lambda: field.getState().contains(pyatspi.STATE_FOCUSED), 10)
        log(f"find: type {name!r}")
        self.session.type_text(name)
