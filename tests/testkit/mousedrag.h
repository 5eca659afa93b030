#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace testkit {

// Presses the left button at `local` on `widget`, moves by `delta` with it
// held and releases it there, as the window system reports a drag.
inline void dragWithLeftButton(QWidget& widget, const QPoint& local, const QPoint& delta)
{
    const QPointF global = widget.mapToGlobal(QPointF(local));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(local + delta), global + delta, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local + delta), global + delta, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

} // namespace testkit
