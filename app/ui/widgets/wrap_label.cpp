#include "ui/widgets/wrap_label.h"

int WrapLabel::heightForWidth(int width) const
{
    if (text() != m_text || font() != m_font) {
        for (Answer &answer : m_answers)
            answer = Answer();
        m_text = text();
        m_font = font();
    }
    for (const Answer &answer : m_answers)
        if (answer.width == width)
            return answer.height;
    // The layouts ask with a few widths in turn (the contents' and the whole row's):
    // the oldest answer gives way.
    Answer &slot = m_answers[m_oldest];
    m_oldest = (m_oldest + 1) % kept;
    slot = {width, QLabel::heightForWidth(width)};
    return slot.height;
}
