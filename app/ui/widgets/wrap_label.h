#pragma once

#include <QFont>
#include <QLabel>
#include <QString>


// A word-wrapping label that remembers its height for a width. QLabel lays its whole
// text out again at every such question (selectable text even two or three times), and
// the layouts ask it of every label at each pass: a page of long texts spent tens of
// milliseconds in one turn on answers it already had. The answers for the last few
// widths are kept while text and font stay the same.
class WrapLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override;

private:
    struct Answer
    {
        int width = -1;
        int height = -1;
    };
    static constexpr int kept = 4;
    mutable Answer m_answers[kept];
    mutable int m_oldest = 0;
    mutable QString m_text;
    mutable QFont m_font;
};
