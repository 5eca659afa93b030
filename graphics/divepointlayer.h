#pragma once

#include <QGraphicsItem>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSet>
#include <QTransform>

class DivePoint;
class DiveProfileItem;

// The dive points of a profile item, painted as one layer over the profile
// and under its icons. A long plan has thousands of points, each an item of
// its own for the mouse, and painting them item by item costs a drag more
// than a frame: the points have no contents of their own, and the layer
// keeps them composed on the device's pixels in their stacking order. A
// point tells the layer before and after it moves, and when it changes its
// look; a paint composes again only where such points were and are, and
// copies the rest. Points that come or go, or another device, clip or point
// size, have the whole layer composed again. Every pixel of a point is
// opaque or left alone, so composing the points first gives the pixels of
// drawing them one by one; a painter that would blend them otherwise
// (antialiased, translucent, another blend, not on an image, rotating) has
// them drawn one by one.
class DivePointLayer : public QGraphicsItem
{
public:
    enum { Type = UserType + 2 };

    explicit DivePointLayer(DiveProfileItem* profile);
    ~DivePointLayer() override;
    Q_DISABLE_COPY_MOVE(DivePointLayer)

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

    // The profile item's rectangle is about to change.
    void profileResizing();
    // A point of the profile was made, or is going.
    void pointAdded(DivePoint* point);
    void pointRemoved(DivePoint* point);
    // A point is about to move, or just moved or changed its look: its
    // pixels are painted again where it was and where it is.
    void pointChanging(const DivePoint& point);

private:
    // What the layer is composed for.
    struct Key
    {
        QTransform device;
        QRect region; // on the device: where points can be drawn
        QRectF clip;  // the profile's, within which points are drawn
        QPainter::RenderHints hints;
        float pointSize = 0.0f;

        bool operator==(const Key&) const = default;
    };

    // What a point's pixels follow from.
    struct Composed
    {
        QPointF pos;
        bool selected = false;
        QRect area; // in the layer; empty when the point is not drawn

        bool operator==(const Composed&) const = default;
    };

    static bool composes(const QPainter& painter);
    Key keyOf(const QPainter& painter) const;
    QList<DivePoint*> points() const;
    // From the coordinates of a point at `pos` to the layer's pixels.
    QTransform toLayer(const QPointF& pos) const;
    Composed composedOf(const DivePoint& point) const;
    // Brings the layer up to the points.
    void sync(const Key& key);
    // Notes the points as they are now, composed from scratch.
    void takeUpPoints();
    // Clears `area` of the layer and draws in it again every point that reaches it.
    void compose(const QRegion& area);
    void drawOneByOne(QPainter& painter) const;

    DiveProfileItem& mProfile;
    QImage mImage;
    Key mKey;
    QTransform mToLayer; // from the profile's coordinates
    // The points composed, in stacking order, and what they were composed from.
    QList<DivePoint*> mPoints;
    QList<Composed> mComposed;
    QHash<const DivePoint*, qsizetype> mIndex;
    // Every point of the profile, which the layer lets go of when it goes first.
    QSet<DivePoint*> mKnown;
    // Since the last paint.
    QSet<const DivePoint*> mChanged;
    bool mPointsCameOrWent = true;
};
