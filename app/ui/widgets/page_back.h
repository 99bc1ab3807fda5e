#pragma once

class QToolButton;

// Gives a full-window page's back control its look: the arrow in a 40 × 40 round
// button, "Back" to tooltips and screen readers, the accent ring when focused.
void stylePageBackButton(QToolButton *button);
