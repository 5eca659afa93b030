/*
 * Keeps all dive points of a profile item composed in one image in device pixels, and copies the
 * exposed part of it when painted. Points report through pointAdded, pointRemoved and
 * pointChanging, which schedule repaints and note what changed. On paint, a Key is built from the
 * painter, and sync either composes the whole image again or only the old and new areas of the
 * changed points. Composing calls each point's own paint. Painters that cannot take copied pixels
 * get drawOneByOne instead.
 */
#include "graphics/divepointlayer.h"

#include "graphics/devicepicture.h"
#include "graphics/divepoint.h"
#include "graphics/diveprofileitem.h"

#include <QRegion>
#include <QStyleOptionGraphicsItem>

namespace {

// Beyond half a point, what a thin pen and a rounding may still touch.
constexpr qreal kPointReach = 2.0;
// More changed points than this are composed again all at once, without
// gathering the region of their pixels to test every point against.
constexpr qsizetype kChangesComposedApart = 64;

} // namespace

DivePointLayer::DivePointLayer(DiveProfileItem* profile)
    : QGraphicsItem(profile)
    , mProfile(*profile)
{
    // Over the profile, under every other child: the icons cover the points.
    setZValue(-1);
    // Taking no buttons lets presses reach the point items.
    setAcceptedMouseButtons(Qt::NoButton);
    // With this flag, option->exposedRect is filled in, which paint uses to copy only the exposed
    // part.
    setFlag(ItemUsesExtendedStyleOption);
}

DivePointLayer::~DivePointLayer()
{
    // Points that outlive the layer must not call back into it; a null mLayer turns their
    // notifications off.
    for (DivePoint* point : std::as_const(mKnown))
        point->mLayer = nullptr;
}

QRectF DivePointLayer::boundingRect() const
{
    // A point centred on the profile's edge still lies inside: a size of 10 gives 5 + 2 = 7 units
    // on each side.
    const qreal reach = DivePoint::sDivePointSize / 2 + kPointReach;
    return mProfile.boundingRect().adjusted(-reach, -reach, reach, reach);
}

void DivePointLayer::profileResizing()
{
    // Qt requires this before boundingRect changes, and boundingRect follows the profile's
    // rectangle.
    prepareGeometryChange();
}

void DivePointLayer::pointAdded(DivePoint* point)
{
    mKnown.insert(point);
    // A changed set of points no longer matches mPoints and mIndex, so the next sync composes
    // everything.
    mPointsCameOrWent = true;
}

void DivePointLayer::pointRemoved(DivePoint* point)
{
    mKnown.remove(point);
    // Dropping the point from mChanged keeps sync from looking up a pointer that is gone.
    mChanged.remove(point);
    mPointsCameOrWent = true;
    // Its pixels go with it.
    update(point->mapRectToParent(point->boundingRect()).adjusted(-kPointReach, -kPointReach, kPointReach, kPointReach));
}

void DivePointLayer::pointChanging(const DivePoint& point)
{
    // Called before and after a move: the first update covers the old rectangle and the second the
    // new one, while the set keeps a single entry per point.
    mChanged.insert(&point);
    update(point.mapRectToParent(point.boundingRect()).adjusted(-kPointReach, -kPointReach, kPointReach, kPointReach));
}

void DivePointLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // Freeing the image here also forces the next composing paint to rebuild from scratch, since a
    // null image means a full sync.
    if (!composes(*painter)) {
        mImage = QImage();
        drawOneByOne(*painter);
        return;
    }
    const Key key = keyOf(*painter);
    // An empty region means no part of the clip reaches the device's pixels.
    if (key.region.isEmpty())
        return;
    sync(key);
    const QRectF exposed = option ? option->exposedRect : boundingRect();
    // The source is in image coordinates: with the region at (100, 50), a copy at (120, 60, 10,
    // 10) reads (20, 10, 10, 10).
    const QRect copied = key.device.mapRect(exposed).toAlignedRect().adjusted(-1, -1, 1, 1) & key.region;
    if (copied.isEmpty())
        return;
    DevicePicture::drawOnDevice(*painter, copied.topLeft(), mImage, copied.translated(-key.region.topLeft()));
}

bool DivePointLayer::composes(const QPainter& painter)
{
    // Antialiased edges are partly transparent, so blending composed points would differ from
    // blending each one over the profile.
    return DevicePicture::copiesOnDevice(painter) && !painter.testRenderHint(QPainter::Antialiasing);
}

DivePointLayer::Key DivePointLayer::keyOf(const QPainter& painter) const
{
    Key key;
    key.device = painter.deviceTransform();
    key.clip = mProfile.clipRect();
    key.hints = painter.renderHints();
    key.pointSize = DivePoint::sDivePointSize;
    const qreal half = key.pointSize / 2;
    // The clip is widened by half a point for points centred on its edge; deviceArea adds the pen
    // and rounding margins.
    const QRect reached = DevicePicture::deviceArea(key.device, key.clip.adjusted(-half, -half, half, half));
    const QPaintDevice& device = *painter.device();
    key.region = reached & QRect(0, 0, device.width(), device.height());
    return key;
}

QList<DivePoint*> DivePointLayer::points() const
{
    QList<DivePoint*> points;
    // In stacking order, as the scene would paint them.
    for (QGraphicsItem* child : mProfile.childItems()) {
        // The type test leaves out the profile's other children.
        if (child->type() == DivePoint::Type)
            points.append(static_cast<DivePoint*>(child));
    }
    return points;
}

QTransform DivePointLayer::toLayer(const QPointF& pos) const
{
    // QTransform::translate acts before the existing transform, so point coordinates are shifted
    // by pos and then mapped to layer pixels.
    QTransform transform = mToLayer;
    return transform.translate(pos.x(), pos.y());
}

DivePointLayer::Composed DivePointLayer::composedOf(const DivePoint& point) const
{
    Composed composed;
    composed.pos = point.pos();
    composed.selected = point.isSelected();
    // As the point paints itself: within the profile's clip rectangle only.
    if (point.isVisible() && mKey.clip.contains(composed.pos))
        composed.area = DevicePicture::deviceArea(toLayer(composed.pos), point.boundingRect())
            & QRect(QPoint(0, 0), mKey.region.size());
    return composed;
}

void DivePointLayer::sync(const Key& key)
{
    // A new key, a null image, points that came or went, or more than kChangesComposedApart
    // changes make the whole layer be composed again. The image is reallocated only for a new key
    // or a null image; otherwise compose clears it.
    if (!(key == mKey) || mImage.isNull() || mPointsCameOrWent || mChanged.size() > kChangesComposedApart) {
        if (!(key == mKey) || mImage.isNull())
            mImage = QImage(key.region.size(), QImage::Format_ARGB32_Premultiplied);
        mKey = key;
        mToLayer = key.device * QTransform::fromTranslate(-key.region.left(), -key.region.top());
        takeUpPoints();
        compose(QRegion(mImage.rect()));
        return;
    }
    // The points are those composed.
    QRegion changed;
    for (const DivePoint* point : std::as_const(mChanged)) {
        const auto index = mIndex.constFind(point);
        if (index == mIndex.cend())
            continue;
        const Composed now = composedOf(*point);
        Composed& before = mComposed[*index];
        // An unchanged position, selection and area leave the same pixels, for instance after a
        // move the constraint refused.
        if (now == before)
            continue;
        // The old area is needed to erase the point and the new one to draw it.
        changed += before.area;
        changed += now.area;
        before = now;
    }
    mChanged.clear();
    if (!changed.isEmpty())
        compose(changed);
}

void DivePointLayer::takeUpPoints()
{
    mPoints = points();
    mIndex.clear();
    mComposed.clear();
    mComposed.reserve(mPoints.size());
    for (qsizetype i = 0; i < mPoints.size(); ++i) {
        mIndex.insert(mPoints.at(i), i);
        mComposed.append(composedOf(*mPoints.at(i)));
    }
    mChanged.clear();
    mPointsCameOrWent = false;
}

void DivePointLayer::compose(const QRegion& area)
{
    QPainter painter(&mImage);
    // The clip limits both the clearing and the drawing to the given region, so every pixel
    // outside it stays as it was.
    painter.setClipRegion(area);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(area.boundingRect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Clearing the hints absent from the key before setting its own gives exactly the device
    // painter's hints, which each point's picture is keyed on.
    painter.setRenderHints(~mKey.hints, false);
    painter.setRenderHints(mKey.hints, true);
    for (qsizetype i = 0; i < mPoints.size(); ++i) {
        const Composed& composed = mComposed.at(i);
        // Drawing in stacking order keeps overlaps as the scene would paint them.
        if (!area.intersects(composed.area))
            continue;
        painter.setTransform(toLayer(composed.pos));
        mPoints.at(i)->paint(&painter, nullptr, nullptr);
    }
}

void DivePointLayer::drawOneByOne(QPainter& painter) const
{
    painter.save();
    const QTransform world = painter.worldTransform();
    for (DivePoint* point : points()) {
        if (!point->isVisible())
            continue;
        // A point's coordinates are shifted by its position ahead of the painter's own transform.
        painter.setWorldTransform(QTransform::fromTranslate(point->pos().x(), point->pos().y()) * world);
        point->paint(&painter, nullptr, nullptr);
    }
    painter.restore();
}
