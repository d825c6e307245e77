#pragma once
// SPDX-License-Identifier: MIT
// The currency editor of the control kit: a QLineEdit holding a double value
// or nothing.  While it has the focus (and is not read-only) it shows the
// plain number for editing ("2182,5"); otherwise the value in its display
// format (",0.00 €;-,0.00 €" gives "2.182,50 €"), or, without a format, as
// the locale's currency with `decimals` places.  Numbers are shown in
// qz::userLocale() unless a locale was set on the widget or its parents.
//
// Text the program writes (setEditText) is read with "," or "." as decimal
// point, and the locale's own form with thousands separators is understood
// too.  Typed text is read the way the locale writes numbers: in German "."
// groups thousands and "," is the decimal comma ("1.234,56", "30.000"), in
// English the other way round.  Typed text that is no number in the locale
// ("1.23,4", "12,5,0", letters) is kept as it stands: the editor then holds
// no value (value() reads 0) and hasInvalidText() says so until the text is
// a number again or the program writes a value.  Minimum and maximum limit
// the value when minimum < maximum (0 and 0: no limit).

#include <QLineEdit>
#include <optional>

namespace qz {

class CurrencyEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ editText WRITE setEditText)
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(QString displayFormat READ displayFormat WRITE setDisplayFormat)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
public:
    explicit CurrencyEdit(QWidget *parent = nullptr);

    // The value; 0 when the editor is empty.
    double value() const { return m_value.value_or(0.0); }
    std::optional<double> editValue() const { return m_value; }
    bool isEmpty() const { return !m_value.has_value(); }
    void setValue(double value);
    void clearValue();

    // The plain number text in the locale ("2182,5"), empty when empty; the
    // typed text as it stands while it is no number.
    QString editText() const;
    // The user typed text that is no number in the locale.
    bool hasInvalidText() const { return m_bInvalidText; }
    // Reads the text as a number; text that is none empties the editor.
    void setEditText(const QString &text);
    // What the editor shows when it is not being edited.
    QString displayText() const;

    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    void setLimits(double minimum, double maximum);

    void setReadOnly(bool readOnly);

    // The locale numbers are shown in.
    QLocale numberLocale() const;
    // Reads "2182,5", "2182.5", "2.182,50 €" (in `locale`); nullopt for no number.
    static std::optional<double> parseNumber(const QString &text, const QLocale &locale);
    // Reads typed text strictly as `locale` writes numbers: an optional sign,
    // digits in groups of three between group separators (or none), one
    // decimal separator, an optional exponent; blanks around it and a "€"
    // are allowed.  nullopt for anything else, also for empty text.
    static std::optional<double> parseTypedNumber(const QString &text, const QLocale &locale);

signals:
    void clicked();
    // Every change of the value, by the user or the program, and every change
    // of hasInvalidText().
    void valueChanged();
    // The focus left the editor (the typing there is done).
    void editingLeft();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    double limited(double value) const;
    void store(std::optional<double> value);
    void showCurrent();
    bool isEditing() const;
    void userEdited(const QString &text);

    std::optional<double> m_value;
    bool m_bInvalidText = false;
    QString m_displayFormat;
    int m_decimals = 2;
    double m_minimum = 0;
    double m_maximum = 0;
};

} // namespace qz
