#include "graphics/profiletitle.h"

#include "graphics/profilestyle.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace profiletitle {

namespace {

constexpr double kFontSize = 12; // pt
// Below this size the grey labels give way, so that the figures stay legible.
constexpr double kSmallestLabelledSize = 8;
constexpr double kSmallestSize = 1;
constexpr double kSizeStep = 0.5;
const QRect kEffortIcon(5, 5, 32, 32);
// Pixels between the effort icon and the title.
constexpr double kIconGap = 3.0;
// Tries at shortening the name further where the rich text's layout is
// wider than the font metrics said.
constexpr int kElisionTries = 8;
const QString kShortestName = QStringLiteral("\u2026");

// How the title is set: the size of its text, and whether the grey labels
// name the figures or a plain dash parts them.
struct Style
{
    double pointSize = kFontSize;
    bool labelled = true;

    bool operator==(const Style&) const = default;
};

// The name goes in as plain text: whatever it holds shows as typed.
QString html(const QString& name, const QList<Figure>& figures, const Style& style)
{
    const QString size = QString::number(style.pointSize);
    const auto grey = [&size](QLatin1String text) {
        return QStringLiteral("<span style=\" font-size:%1pt; color:#5a5a5a;\">%2</span>").arg(size, text);
    };
    const auto bold = [&size](const QString& text) {
        return QStringLiteral("<span style=\" font-size:%1pt; font-weight:700;\">%2</span>").arg(size, text.toHtmlEscaped());
    };
    QString text = QStringLiteral("<html><head/><body><p>");
    if (style.labelled)
        text += grey(QLatin1String("Plongee : "));
    text += bold(name);
    for (const Figure& figure : figures)
        text += grey(style.labelled ? QLatin1String(figure.label) : QLatin1String(" - ")) + bold(figure.value);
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

double lineWidth(const QString& name, const QList<Figure>& figures, const Style& style, double itemWidth)
{
    return TitleDocument(html(name, figures, style), itemWidth).lineWidth();
}

// The largest size, from the title's own down to `smallest`, at which the
// figures fit beside the shortest name, the line `full` wide in the title's
// own size; none when they fit at none.
std::optional<double> largestFittingSize(const QList<Figure>& figures, bool labelled, double itemWidth,
                                         double smallest, double full)
{
    if (full <= itemWidth)
        return kFontSize;
    // The line's width goes nearly with the size: start there.
    double size = std::min(kFontSize - kSizeStep, std::floor(kFontSize * itemWidth / full / kSizeStep) * kSizeStep);
    for (; size >= smallest; size -= kSizeStep) {
        if (lineWidth(kShortestName, figures, {size, labelled}, itemWidth) <= itemWidth)
            return size;
    }
    return std::nullopt;
}

// The figures are never cut: where they do not fit in the title's size, the
// text gets smaller, down to a size still easy to read; below it the grey
// labels give way, and the text gets smaller again only where even the
// figures alone do not fit. `labelledWidth` is the labelled line's width
// with the shortest name in the title's own size.
Style fittingStyle(const QList<Figure>& figures, double itemWidth, double labelledWidth)
{
    if (const std::optional<double> size =
            largestFittingSize(figures, true, itemWidth, kSmallestLabelledSize, labelledWidth))
        return {*size, true};
    const double unlabelledWidth = lineWidth(kShortestName, figures, {kFontSize, false}, itemWidth);
    if (const std::optional<double> size =
            largestFittingSize(figures, false, itemWidth, kSmallestSize, unlabelledWidth))
        return {*size, false};
    return {kSmallestSize, false};
}

// The name as long as the room the figures leave it allows, in a title too
// wide with the whole name.
QString elidedName(const QString& name, const QList<Figure>& figures, const Style& style, double itemWidth)
{
    QFont font = profilestyle::arial(int(kFontSize), QFont::Bold);
    font.setPointSizeF(style.pointSize);
    const QFontMetricsF metrics(font);
    double nameRoom = itemWidth - lineWidth(QString(), figures, style, itemWidth);
    QString shown = kShortestName;
    for (int k = 0; k < kElisionTries; ++k) {
        shown = metrics.elidedText(name, Qt::ElideRight, std::max(0.0, nameRoom));
        if (shown.isEmpty())
            shown = kShortestName;
        if (shown.size() <= 1 || lineWidth(shown, figures, style, itemWidth) <= itemWidth)
            break;
        nameRoom -= metrics.averageCharWidth();
    }
    return shown;
}

// Whether the name sets left to right as typed, with no space at its ends
// for the rich text to merge with the labels' spaces: the rich text shapes
// each span on its own, so the name's share of the line's width is then its
// own advance, whatever the texts around it.
bool setsAsTyped(const QString& name)
{
    if (name.isEmpty() || name.front().isSpace() || name.back().isSpace())
        return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirES:
        case QChar::DirET:
        case QChar::DirCS:
        case QChar::DirON:
            return c.isPrint();
        case QChar::DirWS:
            return c == QLatin1Char(' ');
        default:
            return false;
        }
    });
}

// The line's width with the shortest name in the title's own size, from
// `document`, that title with `name` laid out as `laidOut`, where the
// name's advance can be swapped for the shortest name's.
std::optional<double> shortestNameLineWidth(const QString& name, const TitleDocument& document, const Layout& laidOut)
{
    if (!setsAsTyped(name) || laidOut.values.isEmpty())
        return std::nullopt;
    // Alone on a line: a bold span in the title's own size, as the name's.
    static const double shortestAdvance = lineWidth(kShortestName, {}, {kFontSize, false}, 0);
    return document.lineWidth() - laidOut.values.first().rect.width() + shortestAdvance;
}

} // namespace

Layout fitted(const QString& name, const QList<Figure>& figures, double itemWidth)
{
    // The title in its own size first: it mostly fits whole, and then the
    // search for a size needs no other layout.
    const Style full;
    const QString whole = html(name, figures, full);
    const TitleDocument document(whole, itemWidth);
    const Layout laidOut = document.layout(whole);
    const std::optional<double> shortest = shortestNameLineWidth(name, document, laidOut);
    const Style style = fittingStyle(figures, itemWidth,
                                     shortest ? *shortest : lineWidth(kShortestName, figures, full, itemWidth));
    const bool fitsWhole = document.lineWidth() <= itemWidth;
    if (style == full && fitsWhole)
        return laidOut;
    const bool nameFits = style != full && lineWidth(name, figures, style, itemWidth) <= itemWidth;
    const QString text = html(nameFits ? name : elidedName(name, figures, style, itemWidth), figures, style);
    return TitleDocument(text, itemWidth).layout(text);
}

QRect effortIconRect(const QRectF& titleLine)
{
    if (titleLine.isEmpty() || titleLine.left() >= kEffortIcon.right() + 1 + kIconGap)
        return kEffortIcon;
    return kEffortIcon.translated(0, int(std::ceil(titleLine.bottom() + kIconGap)) - kEffortIcon.top());
}

} // namespace profiletitle
