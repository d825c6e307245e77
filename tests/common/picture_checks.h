#pragma once
// SPDX-License-Identifier: MIT
// What a grabbed picture of a widget shows, for tests that check a picture
// rather than a widget's properties: where there is ink (text, marks,
// frames), how flat an area is, and the colour at a point of a child widget.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace qz::test {

// The bounding box (in logical pixels) of the ink inside area of a picture:
// the pixels at least 40 grey levels darker than the background colour, so
// that the grey text of a disabled control counts as well.  Empty without ink.
inline QRect inkBox(const QImage &picture, const QRect &area, const QColor &background)
{
    const qreal dpr = picture.devicePixelRatio();
    const int iLimit = qGray(background.rgb()) - 40;
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint device = QPoint(x, y) * dpr;
            if (picture.rect().contains(device) && qGray(picture.pixel(device)) < iLimit)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// How far the grey levels inside area spread: a flat fill spreads little,
// a mark drawn on it much.
inline int greySpread(const QImage &picture, const QRect &area)
{
    const qreal dpr = picture.devicePixelRatio();
    int iMin = 255;
    int iMax = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int iGrey = qGray(picture.pixel(QPoint(x, y) * dpr));
            iMin = qMin(iMin, iGrey);
            iMax = qMax(iMax, iGrey);
        }
    }
    return iMax - iMin;
}

// The colour of a picture of root at pos of widget (a child of root).
inline QColor pixelAt(const QImage &picture, const QWidget *root, const QWidget *widget, QPoint pos)
{
    return picture.pixelColor(widget->mapTo(root, pos) * picture.devicePixelRatio());
}

} // namespace qz::test
