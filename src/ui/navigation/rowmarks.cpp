/*
 * Paints the row marks as small vector shapes and keeps each icon after its first use. A mark's
 * bit number is its index throughout: it picks the path in Shape(), the colour in MakeIcon() and
 * the place in the combined icon, so MarkChanged (4, bit 2) is the blue square in the third cell.
 * The caches are function statics filled without a lock and built on QPixmap, so the icons are to
 * be asked for on the GUI thread.
 */
#include "rowmarks.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <bit>

namespace {

constexpr int Cell = 12; // one shape's square
// The cache sizes, the bit mask and the icon width derive from this. A further mark needs a higher
// count, a colour and a case in Shape(), or its bit is masked away.
constexpr int Shapes = 5;

QPainterPath Shape(int index, const QRectF &box)
{
    QPainterPath path;
    switch (index) {
    case 0: // untranslated: a ring
        path.addEllipse(box);
        // The path's default odd-even fill leaves the inner circle open, which makes the ring.
        path.addEllipse(box.adjusted(3, 3, -3, -3));
        break;
    case 1: // problems: a triangle pointing up
        path.moveTo(box.center().x(), box.top());
        path.lineTo(box.bottomRight());
        path.lineTo(box.bottomLeft());
        path.closeSubpath();
        break;
    case 2: // changed: a square
        path.addRect(box.adjusted(1, 1, -1, -1));
        break;
    case 3: // from memory: a diamond
        path.moveTo(box.center().x(), box.top());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.center().x(), box.bottom());
        path.lineTo(box.left(), box.center().y());
        path.closeSubpath();
        break;
    default: { // source changed: a circular arrow, "updated" (a plus would read as "added")
        QPainterPath arc;
        const QRectF ring = box.adjusted(1.5, 1.5, -1.5, -1.5);
        // Qt counts angles counterclockwise from three o'clock: the stroke runs from the top by
        // way of the left and the bottom to the right, and leaves the upper right quarter open.
        arc.arcMoveTo(ring, 90);
        arc.arcTo(ring, 90, 270);
        QPainterPathStroker stroker;
        stroker.setWidth(2.2);
        stroker.setCapStyle(Qt::FlatCap);
        path = stroker.createStroke(arc);
        // The head at the arc's end (the top), pointing back along the circle.
        const QPointF tip(ring.center().x() + 0.5, ring.top());
        QPainterPath head;
        head.moveTo(tip.x() + 3.2, tip.y());
        head.lineTo(tip.x() - 0.5, tip.y() - 3.2);
        head.lineTo(tip.x() - 0.5, tip.y() + 3.2);
        head.closeSubpath();
        path.setFillRule(Qt::WindingFill);
        // Merged into one outline, so the pen draws no line where stroke and head overlap.
        path = path.united(head).simplified();
        break;
    }
    }
    return path;
}

QIcon MakeIcon(unsigned marks, bool single = false)
{
    static const QColor fills[Shapes] = {QColor(0xe0, 0x40, 0x40), QColor(0xf0, 0xa0, 0x00),
                                         QColor(0x40, 0x90, 0xf0), QColor(0xb0, 0x70, 0xe0),
                                         QColor(0xf0, 0xd0, 0x20)};
    // Twice the pixels with a ratio of 2: the painter goes on working in logical units, where a
    // cell is 12 wide.
    QPixmap picture((single ? QSize(Cell, Cell) : RowMarksIconSize()) * 2);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < Shapes; ++i) {
        if (!(marks & (1u << i)))
            continue;
        // The inset of 1.5 keeps the outline inside the cell: the diamond, index 3, spans 37.5 to
        // 46.5 of its cell's 36 to 48.
        const QRectF box((single ? 0 : i * Cell) + 1.5, 1.5, Cell - 3, Cell - 3);
        painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
        painter.setBrush(fills[i]);
        painter.drawPath(Shape(i, box));
    }
    return QIcon(picture);
}

} // namespace

QSize RowMarksIconSize()
{
    return {Cell * Shapes, Cell};
}

QIcon RowMarksIcon(unsigned marks)
{
    static std::array<QIcon, 1u << Shapes> icons;
    marks &= (1u << Shapes) - 1;
    if (icons[marks].isNull())
        icons[marks] = MakeIcon(marks);
    return icons[marks];
}

QIcon SingleRowMarkIcon(RowMark mark)
{
    // Slot 5 is for no mark: countr_zero(0) gives the full width of unsigned, which min() brings
    // down to 5, while MarkFromMemory (8) gives 3.
    static std::array<QIcon, Shapes + 1> icons;
    // No mark at all: the blank icon, last.
    const int index = std::min(std::countr_zero(unsigned(mark)), Shapes);
    if (icons[size_t(index)].isNull())
        icons[size_t(index)] = MakeIcon(unsigned(mark), true);
    return icons[size_t(index)];
}
