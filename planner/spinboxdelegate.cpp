#include "planner/spinboxdelegate.h"

#include "common/timetexts.h"
#include "common/wholenumbers.h"
#include "planner/planlimits.h"
#include "planner/tbldivepointsmodel.h"

#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QTimeEdit>

#include <algorithm>
#include <memory>

namespace {

// The dynamic property of an editor that holds its row.
constexpr const char* kRowProperty = "id";

int rowOf(const QWidget* editor)
{
    return editor->property(kRowProperty).toInt();
}

// Minutes and seconds, with the hours of a point past the first hour.
QString timeFormatOf(int seconds)
{
    return seconds >= 3600 ? QStringLiteral("hh:mm:ss") : QStringLiteral("mm:ss");
}

// The whole seconds of a time cell's point.
int secondsOf(const QModelIndex& index)
{
    return truncatedInt(index.data(Qt::EditRole).toDouble());
}

// The first point keeps its place: only the depths and times of the others
// are edited.
bool hasEditor(const QModelIndex& index)
{
    return index.row() > 0
           && (index.column() == TblDivePointsModel::DepthColumn || index.column() == TblDivePointsModel::TimeColumn);
}

} // namespace

SpinBoxDelegate::SpinBoxDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QAbstractSpinBox* SpinBoxDelegate::newEditor(QWidget* parent, const QModelIndex& index)
{
    if (!hasEditor(index))
        return nullptr;
    if (index.column() == TblDivePointsModel::DepthColumn) {
        auto* editor = new QDoubleSpinBox(parent);
        editor->setFrame(false);
        editor->setRange(0.0, planlimits::deepestDepth());
        return editor;
    }
    auto* editor = new QTimeEdit(parent);
    editor->setDisplayFormat(timeFormatOf(secondsOf(index)));
    return editor;
}

QWidget* SpinBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    QAbstractSpinBox* editor = newEditor(parent, index);
    // Connected once here: the view may fill an open editor again.
    if (auto* depthEditor = qobject_cast<QDoubleSpinBox*>(editor))
        connect(depthEditor, &QDoubleSpinBox::valueChanged, this,
                [this, editor](double depth) { depthEdited(editor, depth); });
    else if (auto* timeEditor = qobject_cast<QTimeEdit*>(editor))
        connect(timeEditor, &QTimeEdit::timeChanged, this, [this, editor](QTime time) { timeEdited(editor, time); });
    return editor;
}

void SpinBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QSignalBlocker blocker(editor);
    if (auto* timeEditor = qobject_cast<QTimeEdit*>(editor)) {
        const int seconds = secondsOf(index);
        timeEditor->setDisplayFormat(timeFormatOf(seconds));
        timeEditor->setTime(qtimeFromSecondes(seconds));
    } else if (auto* depthEditor = qobject_cast<QDoubleSpinBox*>(editor)) {
        depthEditor->setValue(index.data(Qt::EditRole).toDouble());
    }
    editor->setProperty(kRowProperty, index.row());
}

void SpinBoxDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

QSize SpinBoxDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(std::max(size.width(), editorWidth(option, index)));
    return size;
}

int SpinBoxDelegate::editorWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!hasEditor(index))
        return 0;
    // A spin box sizes itself for the widest value of its range, whatever its
    // value: one editor of each column, display format and font serves all.
    const QString format = index.column() == TblDivePointsModel::TimeColumn ? timeFormatOf(secondsOf(index)) : QString();
    const QString key = QStringLiteral("%1 %2 %3").arg(QString::number(index.column()), format, option.font.key());
    const auto known = mEditorWidths.constFind(key);
    if (known != mEditorWidths.cend())
        return *known;
    const std::unique_ptr<QAbstractSpinBox> editor(newEditor(nullptr, index));
    editor->setFont(option.font);
    const int width = editor->sizeHint().width();
    mEditorWidths.insert(key, width);
    return width;
}

void SpinBoxDelegate::depthEdited(QWidget* editor, double depth) const
{
    if (depthCallback)
        depthCallback(rowOf(editor), depth);
}

void SpinBoxDelegate::timeEdited(QWidget* editor, QTime time) const
{
    if (!timeCallback)
        return;
    double seconds = QTime(0, 0).secsTo(time);
    if (timeCallback(rowOf(editor), seconds)) {
        // Shows the time the point kept.
        auto* timeEditor = static_cast<QTimeEdit*>(editor);
        const QSignalBlocker blocker(timeEditor);
        timeEditor->setTime(qtimeFromSecondes(truncatedInt(seconds)));
    }
}
