/*
 * Paints a group of cartoon faces and raised thumbs into a pixmap with plain QPainter shapes.
 * DonePicture() sets up the canvas and places the figures; the two helpers scale nearly all their
 * parts from one radius or size. Whatever is painted later covers what is already there, so the
 * order of the calls decides what lies in front.
 */
#include "donepicture.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor Outline(70, 45, 10);
const QColor Yellow(255, 210, 50);
const QColor Shade(240, 170, 20);
const QColor Mouth(150, 30, 30);
const QColor Tongue(240, 110, 110);
const QColor Sleeve(60, 120, 210);

// A laughing face: eyes squeezed shut into arcs, a wide open mouth with teeth and tongue.
void DrawFace(QPainter &p, QPointF centre, qreal radius)
{
    // The light comes from the upper left. For a radius of 30 the gradient's centre is moved by 10
    // both ways and its radius is 42, so plain yellow is reached 29.4 from there and the darker
    // shade shows along the lower right edge.
    QRadialGradient fill(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    fill.setColorAt(0, Yellow.lighter(120));
    fill.setColorAt(0.7, Yellow);
    fill.setColorAt(1, Shade);
    p.setPen(QPen(Outline, 1.6));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);

    // Eyes: upward arcs.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Outline, radius / 9, Qt::SolidLine, Qt::RoundCap));
    const qreal eyeW = radius * 0.42;
    const qreal eyeY = centre.y() - radius * 0.38;
    for (const qreal dx : {-radius * 0.4, radius * 0.4}) {
        const QRectF eye(centre.x() + dx - eyeW / 2, eyeY, eyeW, eyeW * 0.8);
        // drawArc() counts in sixteenths of a degree, counter-clockwise from three o'clock: from
        // 20 to 160 degrees, which is the top of the ellipse.
        p.drawArc(eye, 20 * 16, 140 * 16);
    }

    // Mouth: the lower half of an ellipse, open.
    const QRectF mouth(centre.x() - radius * 0.62, centre.y() - radius * 0.35, radius * 1.24,
                       radius * 1.1);
    QPainterPath mouthPath;
    mouthPath.moveTo(mouth.left(), mouth.center().y());
    // arcTo() takes whole degrees, unlike drawArc(). It starts at the left end, where moveTo() put
    // the pen, and sweeps through the bottom to the right end.
    mouthPath.arcTo(mouth, 180, 180);
    mouthPath.closeSubpath();
    p.setPen(QPen(Outline, 1.4));
    p.setBrush(Mouth);
    p.drawPath(mouthPath);

    // The tongue reaches down to 0.96 of the radius but the mouth ends at 0.75, so both teeth and
    // tongue are clipped to the mouth. restore() must follow, or the cheeks would be clipped away
    // too.
    p.save();
    p.setClipPath(mouthPath);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(mouth.left(), mouth.center().y(), mouth.width(), radius * 0.14));
    p.setBrush(Tongue);
    p.drawEllipse(QPointF(centre.x(), mouth.bottom() - radius * 0.05), radius * 0.36,
                  radius * 0.26);
    p.restore();

    // Rosy cheeks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 130, 90, 110));
    for (const qreal dx : {-radius * 0.68, radius * 0.68})
        p.drawEllipse(QPointF(centre.x() + dx, centre.y() + radius * 0.1), radius * 0.17,
                      radius * 0.11);
}

// A fist with its thumb up, `top` the tip of the thumb.
void DrawThumbUp(QPainter &p, qreal cx, qreal top, qreal size)
{
    const qreal w = size * 0.85;
    const qreal h = size * 0.62;
    // With top 50 and size 26 the fist spans about 60.9 to 77, while the thumb reaches from 50 to
    // 65.6. The fist is drawn after the thumb and the sleeve and hides where they join it.
    const QRectF fist(cx - w / 2, top + size * 0.42, w, h);

    p.setPen(QPen(Outline, 1.4));
    p.setBrush(Sleeve);
    p.drawRoundedRect(QRectF(fist.left() + w * 0.1, fist.bottom() - 1, w * 0.8, size * 0.22), 2, 2);

    p.setBrush(Yellow);
    const QRectF thumb(fist.left() + w * 0.06, top, w * 0.34, size * 0.6);
    p.drawRoundedRect(thumb, thumb.width() / 2, thumb.width() / 2);
    p.drawRoundedRect(fist, size * 0.14, size * 0.14);

    // The fingers folded in.
    p.setPen(QPen(Outline, 1.1, Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i <= 3; ++i) {
        // The lines lie at a quarter, a half and three quarters of the fist's height. They start
        // at 0.45 of its width, just clear of the thumb, which ends at 0.40.
        const qreal y = fist.top() + fist.height() * i / 4;
        p.drawLine(QPointF(fist.left() + w * 0.45, y), QPointF(fist.right() - 2, y));
    }
}

} // namespace

QPixmap DonePicture()
{
    QPixmap picture(140, 118);
    // A new pixmap's contents are undefined until it is filled.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // Two faces behind, one in front; each with its thumb raised beside it.
    DrawThumbUp(p, 12, 50, 26);
    DrawFace(p, QPointF(34, 40), 24);
    DrawThumbUp(p, 128, 50, 26);
    DrawFace(p, QPointF(106, 40), 24);
    DrawFace(p, QPointF(64, 64), 30);
    DrawThumbUp(p, 106, 78, 34);
    return picture;
}
