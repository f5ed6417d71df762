/*
 * An event filter on the whole application that lasts as long as its object: the constructor
 * installs it and the destructor removes it. Each event is tested by InDialog(), then for being a
 * close, then by IsUserInput(); returning true swallows it. Windows whose close was held back
 * gather in toClose_.
 */
#include "app/InputGate.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace vr {

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

// A window a person closes: no popup list, no tooltip.
bool IsMainKind(const QObject* receiver) {
    if (!receiver->isWidgetType()) {
        return false;
    }
    const Qt::WindowType type = static_cast<const QWidget*>(receiver)->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

}  // namespace

InputGate::InputGate(std::function<void()> cancel) : cancel_(std::move(cancel)) {
    qApp->installEventFilter(this);
}

InputGate::~InputGate() {
    qApp->removeEventFilter(this);
    // The close is repeated from the event loop, after the calling code has unwound. A window may
    // be deleted before this loop or before its timer fires, hence the two tests.
    for (const QPointer<QWidget>& window : toClose_) {
        if (window) {
            QTimer::singleShot(0, window.data(), [w = window] {
                if (w) {
                    w->close();
                }
            });
        }
    }
}

bool InputGate::eventFilter(QObject* receiver, QEvent* event) {
    if (InDialog(receiver)) {
        return false;
    }
    if (event->type() == QEvent::Close && IsMainKind(receiver)) {
        cancel_();
        toClose_.emplace_back(static_cast<QWidget*>(receiver));
        // Tells QWidget::close() that the close was refused; returning true only stops delivery.
        event->ignore();
        return true;
    }
    return IsUserInput(event->type());
}

bool InputGate::InDialog(const QObject* receiver) const {
    if (dialog_ == nullptr) {
        return false;
    }
    if (receiver->isWidgetType()) {
        return static_cast<const QWidget*>(receiver)->window() == dialog_;
    }
    // Input reaches the native window object before any widget, so that object has to be let
    // through too.
    return receiver == dialog_->windowHandle();
}

}  // namespace vr
