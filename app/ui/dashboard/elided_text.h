#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A text of at most `maxLines` lines that wraps at word boundaries and ends in an
// ellipsis when it does not fit; its height follows its width. Reads to a screen reader
// as the whole text.
class ElidedText : public QWidget
{
    Q_OBJECT
public:
    ElidedText(const QFont &font, const QColor &color, int maxLines, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // Texts it may be given later: its height is that of the tallest of them, so that
    // nothing below moves when the text changes.
    void setReservedTexts(const QStringList &texts);

    // The lines drawn at a width, the last one cut with an ellipsis when needed.
    QStringList linesFor(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList wrapped(int width) const;
    QStringList wrap(const QString &text, int width) const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    int m_maxLines;
    // The last wrapping worked out. Layouts ask for the height at the same width many
    // times over, and every paint needs the lines again.
    mutable QStringList m_lines;
    mutable int m_linesWidth = -1;
    QStringList m_reserved;
    mutable int m_reserveWidth = -1;
    mutable int m_reserveLines = 0;
};
