#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QWidget;

namespace testkit {

// A text that a widget paints, and the box it takes: from the start of its
// baseline, its advance across and its font's ascent above and descent below.
struct PaintedText
{
    QString text;
    QRectF rect;
};

// The texts that `widget` paints, in its own coordinates, in the order it
// paints them. The pieces that one call lays out (a change of script, a
// fallback font) are joined back into one text.
QList<PaintedText> paintedTexts(QWidget& widget);

} // namespace testkit
