#pragma once

#include <QString>

// Whether `text` is, as a whole, an IPv4 address in dotted-decimal form: four numbers
// 0-255 without leading zeros (which some parsers read as octal), nothing before or
// after. The only address form that may enter a DNS command.
bool isDnsServerLiteral(const QString &text);
