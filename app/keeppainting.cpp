/*
 * Installs a write-progress callback on the dive database for this object's lifetime and clears it
 * in the destructor. The wait cursor is pushed once, on the first callback, and popped only if it
 * was pushed.
 */
#include "keeppainting.h"

#include "divedb/divedb.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

KeepPaintingWhileWriting::KeepPaintingWhileWriting(WriteQueue& queue)
    : mWriting(queue)
{
    DiveDb::instance()->setWriteProgress([this] {
        if (!mCursorSet)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        mCursorSet = true;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

KeepPaintingWhileWriting::~KeepPaintingWhileWriting()
{
    DiveDb::instance()->setWriteProgress(nullptr);
    if (mCursorSet)
        QGuiApplication::restoreOverrideCursor();
}
