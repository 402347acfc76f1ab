/*
 * Paints the icon with QPainter instead of loading an image. Nearly all measures are fractions of
 * the size asked for, so one routine serves every size that GlossmithIcon collects.
 */
#include "appicon.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// The sign of dx mirrors the tail. In a box from 0 to 100 across, a left tail has its base from 20
// to 38 and its tip at 12.8; a right tail has its base from 80 to 62 and its tip at 87.2.
void Bubble(QPainter &painter, const QRectF &box, bool tailLeft, const QColor &fill)
{
    QPainterPath path;
    path.addRoundedRect(box, box.width() * 0.18, box.height() * 0.18);
    const qreal tailX = tailLeft ? box.left() + box.width() * 0.2 : box.right() - box.width() * 0.2;
    const qreal dx = tailLeft ? box.width() * 0.18 : -box.width() * 0.18;
    QPainterPath tail;
    // The base lies one unit inside the box, so that united() merges both shapes into one outline
    // with no line between them.
    tail.moveTo(tailX, box.bottom() - 1);
    tail.lineTo(tailX - dx * 0.4, box.bottom() + box.height() * 0.3);
    tail.lineTo(tailX + dx, box.bottom() - 1);
    tail.closeSubpath();
    painter.setPen(QPen(fill.darker(160), box.width() / 24.0));
    painter.setBrush(fill);
    painter.drawPath(path.united(tail));
}

void Lines(QPainter &painter, const QRectF &box, int count)
{
    painter.setPen(QPen(Qt::white, box.height() / 9.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        // Lines stand at 0.32, 0.54, 0.76 and 0.98 of the height; a fifth would fall below the
        // box.
        const qreal y = box.top() + box.height() * (0.32 + 0.22 * i);
        const qreal right = box.right() - box.width() * (i == count - 1 ? 0.4 : 0.2);
        painter.drawLine(QPointF(box.left() + box.width() * 0.2, y), QPointF(right, y));
    }
}
} // namespace

QPixmap GlossmithPixmap(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The boxes overlap, so the back bubble and its lines must be painted before the front one.
    const QRectF back(s * 0.34, s * 0.06, s * 0.62, s * 0.46);
    const QRectF front(s * 0.04, s * 0.36, s * 0.62, s * 0.46);
    Bubble(painter, back, false, QColor(0x2e, 0x8b, 0x57));
    Lines(painter, back, 2);
    Bubble(painter, front, true, QColor(0x27, 0x5d, 0xad));
    Lines(painter, front, 3);
    return pixmap;
}

QIcon GlossmithIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(GlossmithPixmap(size));
    return icon;
}
