// "Save selection" on the dive-log graph: the range chosen with the mouse is
// written as a dive of its own, whose added points (the descent to the first
// depth, the end of the range, the surfacing) read what the source read
// there, and which starts when the range started.

#include "../graphics/viewevents.h"
#include "fileopening.h"
#include "mainwindow.h"
#include "menuclick.h"
#include "promptrecorder.h"
#include "testenvironment.h"

#include "divemodel/binaryfile.h"
#include "divemodel/diveanalysis.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr qint64 kBeginTime = 1720945230; // 14 July 2024

// An hour-long dive to 30 m, one sample a minute, on air and then on a
// nitrox; the water cools, the tank empties and the battery runs down as it
// goes.
Dive sourceDive()
{
    Dive dive;
    dive.name = QStringLiteral("Sec de la Croix");
    dive.beginTime = kBeginTime;
    DiveGas nitrox;
    nitrox.setFractionO2(0.32);
    dive.gases = {DiveGas(), nitrox};
    for (int i = 0; i <= 60; ++i) {
        DiveLine line;
        line.timeSec = 60.0 * i;
        line.depth = i == 0 || i == 60 ? 0.0 : 30.0 - std::abs(30 - i) * 0.5;
        line.ambientTemp = 17.5 - 0.0625 * i;
        line.tankPressure = quint16(220 - 2 * i);
        line.battery = quint16(3900 - i);
        line.gasIndex = i < 30 ? 0 : 1;
        dive.lines.append(line);
    }
    return dive;
}

// What another program reads of a sample: temperature, battery, gas and
// tank pressure.
struct Readings
{
    QString temperature;
    QString battery;
    QString gas;
    QString tankPressure;

    bool operator==(const Readings&) const = default;
};

// The fields of the CSV export's lines, split at the window's comma.
QList<QStringList> csvFields(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
        lines.append(line.split(','));
    return lines;
}

Readings csvReadings(const QStringList& fields)
{
    return {fields.value(4), fields.value(5), fields.value(6), fields.value(8)};
}

} // namespace

namespace QTest {
template<>
char* toString(const Readings& readings)
{
    return qstrdup(qPrintable(QStringLiteral("(%1 °C, battery %2, %3, %4 bar)")
                                  .arg(readings.temperature, readings.battery, readings.gas, readings.tankPressure)));
}
} // namespace QTest

class SelectionWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(mFiles.isValid());
        Dive source = sourceDive();
        QVERIFY(BinaryFile().write(mFiles.filePath("source.divebin"), source));
    }

    void init()
    {
        QDir(testkit::appDataFolder()).removeRecursively();
        mPrompts.clear();
    }

    void cleanup() { QCOMPARE(MainWindow::instance, nullptr); }

    // The CSV export shows each sample's readings: the added points repeat
    // those of the copied sample next to them, and the dive's date is the
    // range's start.
    void csvCutOutReadsAsTheSource()
    {
        MainWindow window;
        const auto [start, end] = saveSelection(window, "cut.csv");
        QVERIFY(start > 0 && end > start);

        const QList<QStringList> lines = csvFields(mFiles.filePath("cut.csv"));
        QVERIFY(lines.size() > 3 + 6);
        const QList<QStringList> samples = lines.mid(3);
        const qsizetype last = samples.size() - 1;
        const Readings firstCopied = csvReadings(samples.at(2));
        const Readings lastCopied = csvReadings(samples.at(last - 2));
        QCOMPARE(csvReadings(samples.at(1)), firstCopied);
        QCOMPARE(csvReadings(samples.at(last - 1)), lastCopied);
        QCOMPARE(csvReadings(samples.at(last)), lastCopied);
        // The range crosses the switch to the nitrox, half-way.
        QCOMPARE(firstCopied.gas, QString("Air"));
        QCOMPARE(lastCopied.gas, QString("Nx32"));
        for (const QStringList& sample : samples) {
            QVERIFY2(sample.value(4).toDouble() > 10.0, qPrintable(sample.join(',')));
            QVERIFY2(sample.value(8).toInt() >= 100, qPrintable(sample.join(',')));
        }
        QCOMPARE(lines.at(1).value(3),
                 QDateTime::fromSecsSinceEpoch(kBeginTime + start).toString("yyyy-MM-dd hh:mm:ss"));
    }

    // A UDDF file carries the temperatures, the gases and the start.
    void uddfCutOutReadsAsTheSource()
    {
        MainWindow window;
        const auto [start, end] = saveSelection(window, "cut.uddf");
        QVERIFY(start > 0 && end > start);

        Dive cut;
        QVERIFY(DiveAnalysis::importDiveFile(cut, mFiles.filePath("cut.uddf")));
        QVERIFY(cut.lines.size() > 6);
        const QList<DiveLine>& lines = cut.lines;
        const qsizetype last = lines.size() - 1;
        QCOMPARE(lines.at(1).ambientTemp, lines.at(2).ambientTemp);
        QCOMPARE(lines.at(1).gasIndex, 0);
        QCOMPARE(lines.at(last - 1).ambientTemp, lines.at(last - 2).ambientTemp);
        QCOMPARE(lines.at(last).ambientTemp, lines.at(last - 2).ambientTemp);
        QCOMPARE(lines.at(last).gasIndex, 1);
        QCOMPARE(cut.beginTime, kBeginTime + start);
    }

private:
    // Drops the source file on the graph, selects the middle of the
    // graph with a shift-drag and saves it through the graph's menu; the
    // selected range.
    std::pair<int, int> saveSelection(MainWindow& window, const QString& name)
    {
        window.resize(1280, 800);
        window.show();
        testkit::dropOnTheView(window, mFiles.filePath("source.divebin"));
        if (!mPrompts.records().isEmpty() || window.currentDive().lines.isEmpty())
            return {};
        GraphView& view = *window.diveLogView();
        viewevents::drag(view, viewevents::graphPoint(view, 0.3), viewevents::graphPoint(view, 0.7), Qt::LeftButton,
                         Qt::ShiftModifier);
        mPrompts.answer(mFiles.filePath(name));
        bool clicked = false;
        testkit::clickInNextMenu("Save selection", &clicked);
        testkit::requestContextMenu(*view.viewport(), view.viewport()->rect().center());
        if (!clicked || mPrompts.records().size() != 1)
            return {};
        return view.getSelection();
    }

    QTemporaryDir mFiles;
    testkit::PromptRecorder mPrompts;
};

MAREVANE_TEST_MAIN(SelectionWindowTest)
#include "tst_selectionwindow.moc"
