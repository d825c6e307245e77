// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_colors.h"

#include <QHash>
#include <QPalette>

#include <cmath>
#include <utility>
#include <vector>

namespace qz {

namespace {

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// The roles a widget draws its text in on its Base or Window background.
// ButtonText stays the palette's: it is drawn on the palette's Button colour
// (the spin buttons, the date field's calendar button), which is not painted.
constexpr QPalette::ColorRole kTextRoles[] = {QPalette::Text, QPalette::WindowText};

double linearChannel(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor blend(const QColor &from, const QColor &to, double share)
{
    const auto mix = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// True when the widget's own palette already holds the text colours that
// paintEditorColor sets for `background`.
bool paletteHoldsText(const QWidget *widget, const QColor &text, const QColor &disabledText)
{
    const QPalette &palette = widget->palette();
    for (const QPalette::ColorGroup group : kGroups) {
        const QColor wanted = group == QPalette::Disabled ? disabledText : text;
        for (const QPalette::ColorRole role : kTextRoles) {
            if (!palette.isBrushSet(group, role) || palette.color(group, role) != wanted)
                return false;
        }
    }
    return true;
}

// The recoloured palettes of the last few inherited palettes, by the
// recolouring's key: every editor and caption of a form inherits the same
// palette and gets one of a few colours, so each result is built once and
// then only set.  Only inherited palettes (nothing set on the widget) are
// kept, as those are shared by whole forms; a widget's own palette is
// recoloured each time.
QPalette recolouredPalette(const QPalette &source, quint64 key, void (*recolour)(QPalette &, quint64))
{
    struct Entry {
        QPalette source;
        void (*recolour)(QPalette &, quint64);
        quint64 key;
        QPalette result;
    };
    static std::vector<Entry> entries;
    const bool inherited = source.resolveMask() == 0;
    if (inherited) {
        for (const Entry &entry : entries) {
            if (entry.key == key && entry.recolour == recolour && entry.source.isCopyOf(source))
                return entry.result;
        }
    }
    QPalette result = source;
    recolour(result, key);
    if (inherited) {
        constexpr std::size_t kKept = 16;
        if (entries.size() >= kKept)
            entries.erase(entries.begin());
        entries.push_back({source, recolour, key, result});
    }
    return result;
}

// The key of an editor's recolouring: its background colour.
void recolourEditor(QPalette &palette, quint64 key)
{
    const QColor qcolor = toQColor(TColor(quint32(key)));
    const QColor text = readableTextColor(qcolor);
    const QColor disabledText = readableDisabledTextColor(qcolor);
    for (const QPalette::ColorGroup group : kGroups) {
        palette.setColor(group, QPalette::Base, qcolor);
        palette.setColor(group, QPalette::Window, qcolor);
        const QColor groupText = group == QPalette::Disabled ? disabledText : text;
        for (const QPalette::ColorRole role : kTextRoles)
            palette.setColor(group, role, groupText);
        palette.setColor(group, QPalette::PlaceholderText, disabledText);
    }
}

// The key of a caption's recolouring: its text colour as ARGB, above the 32
// bits of the editors' keys.
void recolourCaption(QPalette &palette, quint64 key)
{
    const QColor color = QColor::fromRgba(QRgb(key >> 32));
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
}

} // namespace

double relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF())
           + 0.0722 * linearChannel(rgb.blueF());
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

namespace {

// The answers for the few backgrounds a program has (the state colours, the
// window colour), worked out once each: every caption and editor asks again.
QColor remembered(QHash<quint64, QColor> &answers, const QColor &background, QColor (*work)(const QColor &))
{
    const quint64 key = background.toRgb().rgba64();
    auto known = answers.constFind(key);
    if (known == answers.constEnd())
        known = answers.insert(key, work(background));
    return *known;
}

QColor workOutReadableText(const QColor &background)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

QColor workOutReadableDisabledText(const QColor &background)
{
    const QColor text = readableTextColor(background);
    // Towards the background in steps, while the text still reads.
    QColor shown = text;
    for (int step = 1; step <= 10; ++step) {
        const QColor next = blend(text, background, step / 20.0);
        if (contrastRatio(next, background) < kReadableContrast)
            break;
        shown = next;
    }
    return shown;
}

} // namespace

QColor readableTextColor(const QColor &background)
{
    static QHash<quint64, QColor> answers;
    return remembered(answers, background, workOutReadableText);
}

QColor readableDisabledTextColor(const QColor &background)
{
    static QHash<quint64, QColor> answers;
    return remembered(answers, background, workOutReadableDisabledText);
}

QColor readableOn(const QColor &preferred, const QColor &background, double minimum)
{
    return contrastRatio(preferred, background) >= minimum ? preferred : readableTextColor(background);
}

TColor defaultStateColor(int iNr)
{
    switch (iNr) {
    case QzmColorNrEnabled: return 0xF5F5F5;
    case QzmColorNrChanged: return 0xC0FFFF;
    case QzmColorNrChangedDis: return 0x80E0E0;
    case QzmColorNrForced: return 0xF4DEA4;
    case QzmColorNrDisabled:
    default: return 0xC8D0D4;
    }
}

QColor toQColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor fromQColor(const QColor &color)
{
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

bool paletteHolds(const QWidget *widget, const QColor &color, QPalette::ColorRole first,
                  QPalette::ColorRole second)
{
    // Only a palette set on the widget itself counts: an inherited one would
    // still need the explicit setting.
    if (!widget->testAttribute(Qt::WA_SetPalette))
        return false;
    const QPalette &palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role : {first, second}) {
            if (!palette.isBrushSet(group, role))
                return false;
            const QBrush &brush = palette.brush(group, role);
            if (brush.style() != Qt::SolidPattern || brush.color() != color || !brush.transform().isIdentity())
                return false;
        }
    }
    return true;
}

void paintEditorColor(QWidget *editor, TColor color)
{
    if (!editor)
        return;
    const QColor qcolor = toQColor(color);
    const QColor text = readableTextColor(qcolor);
    const QColor disabledText = readableDisabledTextColor(qcolor);
    // Most calls repaint the colour the editor already has (every state change
    // recolours): leave the palette alone then.
    if (editor->autoFillBackground() && paletteHolds(editor, qcolor, QPalette::Base, QPalette::Window)
        && paletteHoldsText(editor, text, disabledText))
        return;
    editor->setPalette(recolouredPalette(editor->palette(), quint32(color), recolourEditor));
    editor->setAutoFillBackground(true);
}

void paintCaptionColor(QWidget *caption, const QColor &color)
{
    if (paletteHolds(caption, color, QPalette::WindowText, QPalette::ButtonText))
        return;
    const quint64 key = quint64(color.rgba()) << 32 | 1u;
    caption->setPalette(recolouredPalette(caption->palette(), key, recolourCaption));
}

} // namespace qz
