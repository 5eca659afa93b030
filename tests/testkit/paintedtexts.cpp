/*
 * Collects the texts a widget paints by rendering it onto an EngineDevice whose TextEngine draws
 * nothing and notes each text item's box, mapped through the painter's current transform. An item
 * that continues the last one on its line is merged into it, so a string laid out in several runs
 * comes back whole, in paint order.
 */
#include "paintedtexts.h"

#include "enginedevice.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <QWidget>

#include <cmath>

namespace testkit {

namespace {

// Two pieces of one text meet at the same baseline, the second where the
// first one's advance ends.
constexpr double kSameText = 0.5; // px

// Paints nothing and notes every text item with where it lands.
class TextEngine : public QPaintEngine
{
public:
    TextEngine()
        : QPaintEngine(AllFeatures)
    {
    }

    QList<PaintedText> texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override
    {
        // Only the transform is kept, since it alone decides where an item lands in the widget.
        if (state.state() & DirtyTransform)
            mTransform = state.transform();
    }
    // Shapes and pictures leave no text.
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        // The item's box in painter coordinates, from its baseline origin up by the ascent and
        // down by the descent: at (10, 20) with ascent 9, descent 3 and width 40 it spans x
        // 10..50, y 11..23.
        const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        const QRectF rect = mTransform.mapRect(box);
        if (!texts.isEmpty()) {
            PaintedText& last = texts.last();
            const QPointF lastBaseline(last.rect.right(), last.rect.bottom());
            // A piece joins the last text only if it starts where that text's advance ends and has
            // the same top and bottom, each within half a pixel.
            if (std::abs(lastBaseline.x() - rect.left()) < kSameText && std::abs(last.rect.top() - rect.top()) < kSameText
                && std::abs(last.rect.bottom() - rect.bottom()) < kSameText) {
                last.text += item.text();
                last.rect = last.rect.united(rect);
                return;
            }
        }
        texts.append({item.text(), rect});
    }

private:
    QTransform mTransform;
};

} // namespace

QList<PaintedText> paintedTexts(QWidget& widget)
{
    TextEngine engine;
    EngineDevice device(widget.size(), engine);
    widget.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return engine.texts;
}

} // namespace testkit
