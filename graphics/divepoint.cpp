/*
 * Makes the draggable round handle of one sample. A proposed move goes through the point's
 * constraint, and the tooltip is then refreshed from the profile's dive. On release, the point
 * either opens the shared context menu or calls the process-wide hook with its press position. The
 * point registers with its parent profile's point layer and leaves it when destroyed, and it tells
 * the layer about moves, selection and visibility changes so the layer can repaint those pixels.
 * Its own ellipse is drawn through a DevicePicture keyed on selection.
 */
#include "graphics/divepoint.h"

#include "graphics/divepointlayer.h"
#include "graphics/diveprofileitem.h"

#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>

float DivePoint::sDivePointSize = 10.0f;
QMenu* DivePoint::contextMenu = nullptr;
DivePoint* DivePoint::currentPoint = nullptr;
std::function<void(DivePoint*, const QPointF&)> DivePoint::sPointHasMoved;

namespace {

// Only a DiveProfileItem parent counts; any other parent gives null, so such a point joins no
// layer and paints nothing.
DiveProfileItem* profileOf(const QGraphicsItem* point)
{
    QGraphicsItem* parent = point->parentItem();
    return parent ? qobject_cast<DiveProfileItem*>(parent->toGraphicsObject()) : nullptr;
}

} // namespace

DivePoint::DivePoint(QGraphicsItem* parent, QPointF pos, const DiveLineInfo& info, Constraint constrain,
                     bool readOnly)
    : QGraphicsItem(parent)
    , mConstrain(std::move(constrain))
    , mLineInfo(info)
{
    setPos(pos);
    setReadOnly(readOnly);
    // mLayer is set here only, so reparenting the point later does not change which layer it
    // reports to.
    if (DiveProfileItem* profile = profileOf(this)) {
        mLayer = &profile->pointLayer();
        mLayer->pointAdded(this);
    }
}

DivePoint::~DivePoint()
{
    if (mLayer)
        mLayer->pointRemoved(this);
    // This keeps currentPoint from ever naming a deleted point.
    if (currentPoint == this)
        currentPoint = nullptr;
}

void DivePoint::setDivePointSize(float size)
{
    sDivePointSize = size;
}

void DivePoint::setReadOnly(bool readOnly)
{
    // Selection is dropped before the selectable flag goes, so a read-only point does not stay
    // highlighted.
    if (readOnly)
        setSelected(false);
    // The profile's point layer draws the point.
    const GraphicsItemFlags drawn = ItemHasNoContents;
    setFlags(readOnly ? drawn : drawn | ItemIsMovable | ItemSendsGeometryChanges | ItemIsSelectable);
    setAcceptHoverEvents(!readOnly);
}

void DivePoint::moveUnconstrained(const QPointF& pos)
{
    // Turning the flag off around setPos keeps itemChange from seeing ItemPositionChange, so the
    // constraint is skipped. The layer is therefore told by hand, before and after the move.
    // Restoring the earlier flag keeps a read-only point without it.
    const bool notifies = flags().testFlag(ItemSendsGeometryChanges);
    if (mLayer)
        mLayer->pointChanging(*this);
    setFlag(ItemSendsGeometryChanges, false);
    setPos(pos);
    setFlag(ItemSendsGeometryChanges, notifies);
    if (mLayer)
        mLayer->pointChanging(*this);
}

QRectF DivePoint::boundingRect() const
{
    // Centred on the position: a size of 10 gives (-5, -5, 10, 10).
    const qreal s = sDivePointSize;
    return QRectF(-s / 2, -s / 2, s, s);
}

QPainterPath DivePoint::shape() const
{
    QPainterPath path;
    path.addEllipse(boundingRect());
    return path;
}

void DivePoint::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const DiveProfileItem* profile = profileOf(this);
    // Outside the profile's clip rectangle nothing is drawn; the layer's composedOf applies the
    // same test, so the point's composed area stays empty.
    if (!profile || !profile->clipRect().contains(pos()))
        return;
    // A long plan has thousands of points and a drag moves one: the others
    // copy the pixels they were drawn with instead of drawing their ellipse again.
    const bool selected = isSelected();
    const QRectF bounds = boundingRect();
    // Look 1 marks a selected point, so a change of selection draws again instead of copying the
    // old colour. The lambda captures by reference because mPicture.paint calls it before
    // returning.
    mPicture.paint(*painter, bounds, selected ? 1 : 0, [&selected, &bounds](QPainter& p) {
        p.setPen(QPen());
        p.setBrush(selected ? QColor(240, 155, 89) : QColor(Qt::white));
        p.drawEllipse(bounds);
    });
}

void DivePoint::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Keeping the press position and sample lets the release hook and undo return to where the
    // drag started.
    mPressPos = pos();
    mPressInfo = mLineInfo;
    QGraphicsItem::mousePressEvent(event);
}

void DivePoint::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // A right-button release opens the menu instead of reporting a move. Any other release calls
    // the hook, even when the point never moved.
    if (event->button() == Qt::RightButton && contextMenu) {
        currentPoint = this;
        contextMenu->popup(event->screenPos());
    } else if (sPointHasMoved) {
        sPointHasMoved(this, mPressPos);
    }
    QGraphicsItem::mouseReleaseEvent(event);
}

QVariant DivePoint::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Its pixels where it was and where it is now.
    if (mLayer
        && (change == ItemPositionChange || change == ItemPositionHasChanged || change == ItemSelectedHasChanged
            || change == ItemVisibleHasChanged))
        mLayer->pointChanging(*this);
    // Only a position change is constrained, and only while the point is in a scene and has a
    // constraint.
    if (change != ItemPositionChange || !scene() || !mConstrain)
        return QGraphicsItem::itemChange(change, value);
    // The constraint takes mLineInfo by reference and may rewrite it, so the tooltip below reads
    // the index it leaves.
    const QPointF allowed = mConstrain(mLineInfo, value.toPointF());
    if (const DiveProfileItem* profile = profileOf(this); profile && profile->dive()) {
        const auto& lines = profile->dive()->lines;
        if (mLineInfo.index >= 0 && mLineInfo.index < lines.size())
            setToolTip(DiveProfileItem::divePointToolTip(mLineInfo.index, lines.at(mLineInfo.index)));
    }
    // Returning the allowed point makes Qt place the item there rather than at the proposed one.
    return allowed;
}
