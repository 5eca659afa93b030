// The editors of the point table as a person sees them once a cell is
// double-clicked, in English and in French.
#include "testenvironment.h"

#include "diveprofiles.h"
#include "planningtabkit.h"
#include "planningtabwidgets.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

using namespace planningtabkit;

namespace {

// What of an editor's text does not show: empty when the editor is as wide
// as it asks to be for every value it takes, and its text fits its field.
QString hiddenText(QAbstractSpinBox& editor)
{
    QStringList hidden;
    if (editor.width() < editor.sizeHint().width())
        hidden.append(QStringLiteral("the editor has %1 px of the %2 it needs")
                          .arg(editor.width())
                          .arg(editor.sizeHint().width()));
    const auto* field = editor.findChild<QLineEdit*>();
    // A line edit keeps two pixels free on either side of its text.
    constexpr int kFieldMargins = 4;
    const int needed = field->fontMetrics().horizontalAdvance(field->text()) + kFieldMargins;
    if (field->width() < needed)
        hidden.append(QStringLiteral("\"%1\" needs %2 px, has %3").arg(field->text()).arg(needed).arg(field->width()));
    return hidden.join(QStringLiteral("; "));
}

} // namespace

class PointEditorsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { freshDataFolder(); }
    void cleanup() { loadLanguage(QStringLiteral("en")); }

    void editorsShowTheirWholeText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text"); // what the editor's text starts with
        for (const char* language : {"en", "fr"}) {
            QTest::addRow("%s, a depth of three digits", language) << QString::fromLatin1(language) << 1 << 1 << "150";
            QTest::addRow("%s, a time of several minutes", language)
                << QString::fromLatin1(language) << 2 << 2 << "12:34";
            QTest::addRow("%s, a time past the hour", language) << QString::fromLatin1(language) << 3 << 2 << "01:02:03";
        }
    }

    void editorsShowTheirWholeText()
    {
        QFETCH(QString, language);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QCOMPARE(loadLanguage(language), language == QLatin1String("fr"));
        MainWindow window;
        QVERIFY(showPlanningTab(window));
        planStoredDive(window, QStringLiteral("Abyss"),
                       testkit::diveLines({{0, 0}, {600, 150}, {754, 150}, {3723, 20}}));
        QAbstractSpinBox* editor = column == TblDivePointsModel::DepthColumn
                                       ? static_cast<QAbstractSpinBox*>(openEditor<QDoubleSpinBox>(window, row, column))
                                       : openEditor<QTimeEdit>(window, row, column);
        QVERIFY(editor);
        QVERIFY2(editor->text().startsWith(text), qPrintable(editor->text()));
        QCOMPARE(hiddenText(*editor), QString());
    }
};

MAREVANE_TEST_MAIN(PointEditorsWindowTest)
#include "tst_pointeditorswindow.moc"
