#pragma once

#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

// The one-line title above a profile: the dive's name, then its figures
// ("Profondeur", "DTP" and, on the planning graph, "DTR" and "DTPal"), as
// rich text laid out in the title's font.
namespace profiletitle {

struct Figure
{
    const char* label; // " - DTP : "
    QString value;

    bool operator==(const Figure& other) const
    {
        return QLatin1String(label) == QLatin1String(other.label) && value == other.value;
    }
};

// A text of the title and where the profile draws it, in item coordinates.
struct Piece
{
    QString text;
    QRectF rect;
};

// The title as it is drawn in an item: one line, centred at the item's top.
struct Layout
{
    QString html;
    QRectF line;         // in item coordinates
    QList<Piece> values; // the name as shown, then each figure's value
    QList<Piece> labels; // the grey texts between them
};

// Where the title is drawn, centred in the item's width.
inline constexpr double kTop = 2.0;

// The title on one line within the item's width: the name is elided as far
// as that needs, never the figures.
Layout fitted(const QString& name, const QList<Figure>& figures, double itemWidth);

// Where the effort icon goes: at the top left, or just below the title where
// the title's line would run under it.
QRect effortIconRect(const QRectF& titleLine);

} // namespace profiletitle
