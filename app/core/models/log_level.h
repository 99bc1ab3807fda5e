#pragma once

#include <QString>

enum class LogLevel { info, good, warn, error };

// The lower-case name used on the console: info, good, warn, error.
QString levelName(LogLevel level);
// "LogLevel.{name}"
QString enumText(LogLevel level);
