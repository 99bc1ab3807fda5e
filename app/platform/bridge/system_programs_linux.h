#pragma once

#include <QString>

// Absolute path of a program in the system's program folders (/usr/sbin, /usr/bin, /sbin,
// /bin), or empty. PATH is never searched: a folder on it that the user, or anything
// running as the user, can write must not put its own program in the system's place.
QString findSystemProgram(const QString &program);
