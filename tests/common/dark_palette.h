#pragma once
// SPDX-License-Identifier: MIT
// A dark desktop for widget tests: the Fusion style with a dark palette, as a
// desktop in dark mode gives it (light text on dark windows).  While a
// ScopedDarkDesktop lives the application has it; the style and palette
// before it come back afterwards.

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QString>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace qz::test {

inline QPalette darkFusionPalette()
{
    QPalette palette;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x2a, 0x2a, 0x2a);
    const QColor text(0xee, 0xee, 0xee);
    const QColor disabledText(0x7f, 0x7f, 0x7f);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, disabled ? disabledText : text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::Text, disabled ? disabledText : text);
        palette.setColor(group, QPalette::PlaceholderText, disabledText);
        palette.setColor(group, QPalette::Button, window);
        palette.setColor(group, QPalette::ButtonText, disabled ? disabledText : text);
        palette.setColor(group, QPalette::BrightText, Qt::red);
        palette.setColor(group, QPalette::Light, window.lighter(150));
        palette.setColor(group, QPalette::Midlight, window.lighter(125));
        palette.setColor(group, QPalette::Mid, window.darker(120));
        palette.setColor(group, QPalette::Dark, window.darker(150));
        palette.setColor(group, QPalette::Shadow, Qt::black);
        palette.setColor(group, QPalette::Highlight, disabled ? window.lighter(130) : QColor(0x2a, 0x82, 0xda));
        palette.setColor(group, QPalette::HighlightedText, disabled ? disabledText : QColor(Qt::white));
        palette.setColor(group, QPalette::ToolTipBase, base);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::Link, QColor(0x2a, 0x82, 0xda));
    }
    return palette;
}

class ScopedDarkDesktop {
public:
    ScopedDarkDesktop() : m_styleName(QApplication::style()->name()), m_palette(QApplication::palette())
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkFusionPalette());
        QApplication::processEvents();   // the widgets hear of the new palette
    }
    ~ScopedDarkDesktop()
    {
        QApplication::setStyle(QStyleFactory::create(m_styleName));
        QApplication::setPalette(m_palette);
        QApplication::processEvents();
    }
    ScopedDarkDesktop(const ScopedDarkDesktop &) = delete;
    ScopedDarkDesktop &operator=(const ScopedDarkDesktop &) = delete;

private:
    QString m_styleName;
    QPalette m_palette;
};

// Saves a window's picture as <QZ_SHOTS_DIR>/<name>.png for a person to look
// at, when the environment names such a folder; true when saved or not asked.
inline bool saveShot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("QZ_SHOTS_DIR");
    if (dir.isEmpty())
        return true;
    QDir().mkpath(dir);
    return window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace qz::test
