#pragma once

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace testing_support {

// True when the tests run as the machine's root. A root mapped into a user namespace
// (scripts/offline.sh for other users sets PELINOR_TESTS_UNPRIVILEGED) may not build
// network namespaces or bind low ports outside its own namespace, so it does not count.
inline bool runningAsRoot()
{
#ifdef Q_OS_WIN
    return false;
#else
    return ::geteuid() == 0 && !qEnvironmentVariableIsSet("PELINOR_TESTS_UNPRIVILEGED");
#endif
}

} // namespace testing_support
