#include "framework/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// The cursor belongs to a GUI application; without one there is nothing to show.
bool HaveCursor() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

} // namespace

void AfxBeginWaitCursor()
{
    if (HaveCursor())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void AfxEndWaitCursor()
{
    if (HaveCursor())
        QGuiApplication::restoreOverrideCursor();
}

void AfxRestoreWaitCursor()
{
    if (HaveCursor())
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}

CWaitCursor::CWaitCursor() { AfxBeginWaitCursor(); }

CWaitCursor::~CWaitCursor() { AfxEndWaitCursor(); }

void CWaitCursor::Restore() { AfxRestoreWaitCursor(); }
