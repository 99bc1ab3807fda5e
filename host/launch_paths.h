#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// What the host needs to start the application module: where the module and its assets
// live, and the arguments it passes on. The paths are relative to the folder that holds
// the executable, so the program works wherever it is installed and whatever the
// working directory is.
struct LaunchPaths
{
    QString assetsPath;              // "<data>/assets"
    QString appModulePath;           // "<data>/app.so"
    QStringList entrypointArguments; // the command line after the program name
    QString entrypoint;              // empty: the module's one entry point

    // The paths for a data folder named relative to the executable's folder.
    static LaunchPaths fromBase(const QString &dataFolder, QStringList arguments = {});

    // The same record with every path made absolute against the executable's folder.
    LaunchPaths resolvedAgainst(const QDir &executableDir) const;
};

// The folder that holds the application module, relative to the executable's folder:
// "data" where that folder stands beside the executable (the build tree, the Windows
// layout, a copied program), otherwise installedFolder, the private folder of an installed
// copy (for example "../lib/pelinor" from "bin").
QString moduleFolderFor(const QDir &executableDir, const QString &installedFolder);

// Where the history writer lives, by the rule that finds the module: beside the executable
// where the module is in "data" (the build tree), otherwise in installedFolder beside the
// module. An absolute path under executableDir; never looked up in PATH.
QString historyWriterPath(const QDir &executableDir, const QString &installedFolder);

// The command-line arguments after the program name, decoded as UTF-8, in order. An
// argument that is not valid UTF-8 becomes the empty text rather than a guess. Taken from
// argv before the toolkit strips the options it recognises, so the module sees exactly
// what the user typed.
QStringList collectArguments(int argc, const char *const *argv);
