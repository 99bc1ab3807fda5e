#pragma once

#include <QString>

class QLabel;

// A dialog heading: large, semi-bold, in the text colour, plain text.
QLabel *dialogTitle(const QString &text);
