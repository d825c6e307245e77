#pragma once
// SPDX-License-Identifier: MIT
// The check box of the control kit: a check box that draws its
// indicator from a glyph (GlyphCount images side by side: unchecked, checked),
// can be read-only (it keeps its state against clicks and keys but is not
// greyed), and places the indicator left, centred or right.

#include <QCheckBox>
#include <QPixmap>

namespace qz {

class CheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

public:
    explicit CheckBox(QWidget *parent = nullptr);

    // The glyph: iGlyphCount images of equal width side by side.  Image 0 is
    // drawn while unchecked, image 1 while checked.  A null glyph draws the
    // style's own indicator.
    void setGlyph(const QPixmap &glyph, int iGlyphCount = 2);
    QPixmap glyph() const { return m_glyph; }
    int glyphCount() const { return m_iGlyphCount; }
    QPixmap glyphImage(int iIndex) const;

    bool readOnly() const { return m_bReadOnly; }
    void setReadOnly(bool bReadOnly) { m_bReadOnly = bReadOnly; }

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;
    bool hitButton(const QPoint &pos) const override;

private:
    QRect indicatorRect() const;

    QPixmap m_glyph;
    int m_iGlyphCount = 2;
    bool m_bReadOnly = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace qz
