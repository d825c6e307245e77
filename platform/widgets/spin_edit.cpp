// SPDX-License-Identifier: MIT

#include "platform/widgets/spin_edit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QValidator>
#include <QSignalBlocker>
#include <QStyleOptionSpinBox>
#include <limits>
#include <vector>

namespace qz {

namespace {

std::vector<QPalette> g_keptPalettes;   // the GUI thread's
bool g_forgetRegistered = false;

// The palettes go with the application object, not after it.
void forgetKeptPalettes()
{
    g_keptPalettes.clear();
    g_forgetRegistered = false;
}

// The style keeps the drawn frame and buttons of a spin box in its pixmap
// cache under the palette's cache key, and every palette set on a widget has
// a key of its own: a form of fields painted in their state colours would draw
// each spin box afresh.  Drawing with one palette per set of colours lets
// spin boxes that look alike share the cached drawing.
QPalette sharedPalette(const QPalette &palette)
{
    constexpr std::size_t kKept = 16;
    std::vector<QPalette> &kept = g_keptPalettes;
    if (!g_forgetRegistered) {
        qAddPostRoutine(forgetKeptPalettes);
        g_forgetRegistered = true;
    }
    for (const QPalette &known : kept) {
        if (known == palette)
            return known;
    }
    if (kept.size() == kKept)
        kept.erase(kept.begin());
    kept.push_back(palette);
    return palette;
}

bool holdsSeparator(const QString &text)
{
    return text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('.'));
}

} // namespace

SpinEdit::SpinEdit(QWidget *parent) : QSpinBox(parent)
{
    setLimits(0, 0);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::editTextChanged);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_bUserEdited = true; });
    lineEdit()->installEventFilter(this);
}

QString SpinEdit::editText() const
{
    return lineEdit()->text();
}

void SpinEdit::setEditText(const QString &text)
{
    m_bUserEdited = false;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok && number >= minimum() && number <= maximum() && QString::number(number) == text) {
        if (number == value())
            lineEdit()->setText(text);
        else
            setValue(number);
        return;
    }
    if (lineEdit()->text() == text)
        return;
    writeTextAsIs(text);
    emit editTextChanged(text);
}

void SpinEdit::writeTextAsIs(const QString &text)
{
    // Past the spin box and its validator, which would read " 7" as 7 and
    // rewrite the text.
    const QSignalBlocker blocker(lineEdit());
    const QPointer<const QValidator> validator(lineEdit()->validator());
    lineEdit()->setValidator(nullptr);
    lineEdit()->setText(text);
    lineEdit()->setValidator(validator);
}

bool SpinEdit::hasInvalidText() const
{
    return m_bUserEdited && holdsSeparator(lineEdit()->text());
}

QValidator::State SpinEdit::validate(QString &input, int &pos) const
{
    if (!holdsSeparator(input))
        return QSpinBox::validate(input, pos);
    // A decimal separator is kept, so that it can be shown as no whole
    // number: the spin box would read "3,5" as 35 (a group separator) or
    // drop the key.  The rest must still be what the spin box takes.
    QString rest = input;
    rest.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
    if (rest.isEmpty())
        return QValidator::Acceptable;
    int restPos = int(qMin<qsizetype>(pos, rest.size()));
    return QSpinBox::validate(rest, restPos) == QValidator::Invalid ? QValidator::Invalid : QValidator::Acceptable;
}

int SpinEdit::valueFromText(const QString &text) const
{
    // Text with a decimal separator is no value: the value stays.
    return holdsSeparator(text) ? value() : QSpinBox::valueFromText(text);
}

void SpinEdit::setLimits(int minimum, int maximum)
{
    if (minimum == 0 && maximum == 0)
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        setRange(minimum, maximum);
}

void SpinEdit::initStyleOption(QStyleOptionSpinBox *option) const
{
    QSpinBox::initStyleOption(option);
    const QPalette::ColorGroup group = option->palette.currentColorGroup();
    option->palette = sharedPalette(option->palette);   // the same colours
    option->palette.setCurrentColorGroup(group);
}

void SpinEdit::showEvent(QShowEvent *event)
{
    // QAbstractSpinBox rewrites the text from its value when shown; keep the
    // text the field was given.
    const QString text = lineEdit()->text();
    QSpinBox::showEvent(event);
    if (lineEdit()->text() != text)
        writeTextAsIs(text);
}

void SpinEdit::stepBy(int steps)
{
    m_bUserEdited = true;
    QSpinBox::stepBy(steps);
}

void SpinEdit::focusOutEvent(QFocusEvent *event)
{
    const QString text = lineEdit()->text();
    if (m_bUserEdited && !holdsSeparator(text)) {
        // The spin box fixes an emptied or unfinished number up ("" or "-"
        // becomes a number) with its line edit's signals blocked: tell the
        // change, it is the value the field now holds.
        QSpinBox::focusOutEvent(event);
        if (lineEdit()->text() != text)
            emit editTextChanged(lineEdit()->text());
        emit editingLeft();
        return;
    }
    // QAbstractSpinBox rewrites the text from its value when the focus goes
    // ("" and "007" would turn into "0" and "7", a change nobody made; typed
    // "3,5" would turn into the old value).
    {
        const QSignalBlocker blockLine(lineEdit());
        const QSignalBlocker blockSpin(this);
        QSpinBox::focusOutEvent(event);
    }
    if (lineEdit()->text() != text)
        writeTextAsIs(text);
    emit editingLeft();
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = lineEdit()->text();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        QSpinBox::keyPressEvent(event);
        return;
    }
    if (!holdsSeparator(text)) {
        // The spin box fixes an emptied or unfinished number up with its line
        // edit's signals blocked: tell the change, as on leaving.
        QSpinBox::keyPressEvent(event);
        if (lineEdit()->text() != text)
            emit editTextChanged(lineEdit()->text());
        return;
    }
    // The spin box would write its old value over "3,5" (as on leaving).
    {
        const QSignalBlocker blockLine(lineEdit());
        QSpinBox::keyPressEvent(event);
    }
    if (lineEdit()->text() != text)
        writeTextAsIs(text);
}

void SpinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QSpinBox::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

bool SpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && lineEdit()->rect().contains(mouse->position().toPoint()))
            emit clicked();
    }
    return QSpinBox::eventFilter(watched, event);
}

} // namespace qz
