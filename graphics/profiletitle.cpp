#include "graphics/profiletitle.h"

#include "graphics/profilestyle.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace profiletitle {

namespace {

constexpr int kFontSize = 12;
const QRect kEffortIcon(5, 5, 32, 32);
// Pixels between the effort icon and the title.
constexpr double kIconGap = 3.0;
// Tries at shortening the name further where the rich text's layout is
// wider than the font metrics said.
constexpr int kElisionTries = 8;

QString piece(QLatin1String label, const QString& value)
{
    return QStringLiteral("<span style=\" font-size:12pt; color:#5a5a5a;\">") + label
        + QStringLiteral("</span><span style=\" font-size:12pt; font-weight:700;\">") + value
        + QStringLiteral("</span>");
}

// The name goes in as plain text: whatever it holds shows as typed.
QString html(const QString& name, const QList<Figure>& figures)
{
    QString text = QStringLiteral("<html><head/><body><p>") + piece(QLatin1String("Plongee : "), name.toHtmlEscaped());
    for (const Figure& figure : figures)
        text += piece(QLatin1String(figure.label), figure.value.toHtmlEscaped());
    return text + QStringLiteral("</p></body></html>");
}

// The title as the paint's static text lays it out: the painter's font, no
// margin, one line centred in the item's width.
class TitleDocument
{
public:
    TitleDocument(const QString& html, double itemWidth)
    {
        mDocument.setDefaultFont(profilestyle::arial(kFontSize));
        mDocument.setDocumentMargin(0);
        QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::NoWrap);
        mDocument.setDefaultTextOption(option);
        mDocument.setHtml(html);
        mDocument.setTextWidth(itemWidth);
        // Lays the line out now: its pieces are read from the layout.
        mDocument.size();
    }

    double lineWidth() const { return mDocument.idealWidth(); }

    Layout layout(const QString& html) const
    {
        Layout laidOut{html, QRectF(), {}, {}};
        const QTextBlock block = mDocument.begin();
        const QTextLayout* layout = block.layout();
        if (!layout || layout->lineCount() == 0)
            return laidOut;
        const QTextLine line = layout->lineAt(0);
        const QPointF origin = QPointF(0, kTop) + layout->position();
        laidOut.line = QRectF(line.cursorToX(0), line.y(), line.naturalTextWidth(), line.height())
                           .translated(origin);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = fragment.position() - block.position();
            const double left = line.cursorToX(start);
            const double right = line.cursorToX(start + fragment.length());
            const Piece piece{fragment.text(), QRectF(left, line.y(), right - left, line.height()).translated(origin)};
            if (fragment.charFormat().fontWeight() >= QFont::Bold)
                laidOut.values.append(piece);
            else
                laidOut.labels.append(piece);
        }
        return laidOut;
    }

private:
    QTextDocument mDocument;
};

} // namespace

Layout fitted(const QString& name, const QList<Figure>& figures, double itemWidth)
{
    QString text = html(name, figures);
    if (TitleDocument(text, itemWidth).lineWidth() > itemWidth) {
        const QFontMetricsF metrics(profilestyle::arial(kFontSize, QFont::Bold));
        double nameRoom = itemWidth - TitleDocument(html(QString(), figures), itemWidth).lineWidth();
        for (int k = 0; k < kElisionTries; ++k) {
            QString shown = metrics.elidedText(name, Qt::ElideRight, std::max(0.0, nameRoom));
            if (shown.isEmpty())
                shown = QStringLiteral("\u2026");
            text = html(shown, figures);
            if (TitleDocument(text, itemWidth).lineWidth() <= itemWidth || shown.size() <= 1)
                break;
            nameRoom -= metrics.averageCharWidth();
        }
    }
    return TitleDocument(text, itemWidth).layout(text);
}

QRect effortIconRect(const QRectF& titleLine)
{
    if (titleLine.isEmpty() || titleLine.left() >= kEffortIcon.right() + 1 + kIconGap)
        return kEffortIcon;
    return kEffortIcon.translated(0, int(std::ceil(titleLine.bottom() + kIconGap)) - kEffortIcon.top());
}

} // namespace profiletitle
