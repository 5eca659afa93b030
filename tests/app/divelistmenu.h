#pragma once

#include "divelistrows.h"
#include "mainwindow.h"
#include "menuclick.h"
#include "promptrecorder.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QtTest>

// The dive list's menu and the program's name dialog, as a person uses them.
namespace testkit {

// Types the text into the one line edit of the program's dialog and accepts.
inline DialogScript typing(const QString& text)
{
    return [text](QDialog& dialog) {
        dialog.findChild<QLineEdit*>()->setText(text);
        return int(QDialog::Accepted);
    };
}

// Right-clicks the row of `item` and returns the menu popped up.
inline QMenu* popUpRowMenu(QTableWidget& dives, QTableWidgetItem* item)
{
    requestContextMenu(*dives.viewport(), dives.visualItemRect(item).center());
    return shownMenu();
}

// Chooses `path` in the menu of the row of `item` with the mouse, and lets
// the event loop run the chosen action.
inline void chooseInRowMenu(QTableWidget& dives, QTableWidgetItem* item, const QString& path)
{
    QVERIFY(popUpRowMenu(dives, item));
    QVERIFY(clickMenuAction(path));
    QCoreApplication::processEvents();
}

// Chooses Rename in the menu of the dive's row and types the new name.
inline void renameFromMenu(MainWindow& window, PromptRecorder& prompts, const QString& dive, const QString& newName)
{
    QTableWidgetItem* item = itemOf(window, dive);
    QVERIFY(item);
    prompts.answerDialog(typing(newName));
    chooseInRowMenu(*list(window), item, QStringLiteral("Rename"));
}

} // namespace testkit
