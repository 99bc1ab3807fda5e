#pragma once

#include <QString>

// Whether `text` is, as a whole, a DNS server address that may enter a DNS command:
// an IPv4 address in dotted-decimal form (four numbers 0-255 without leading zeros,
// which some parsers read as octal) or an IPv6 address in its standard text form
// without a zone; no blanks, nothing before or after.
bool isDnsServerLiteral(const QString &text);
