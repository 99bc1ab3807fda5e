// Renders the dashboard in named states at several widths to PNG files:
//   pelinor-screenshots [OUTPUT_DIR] [SCENE...]
// Files are named {scene}-{width}.png. Runs on the offscreen platform; nothing is sent.
#include "dashboard_scenes.h"

#include "ui/widgets/fonts.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

// Draws each requested scene at four widths and prints the path of every picture written. An
// unknown scene or a failed save is reported and counted but does not stop the rest; the exit code
// is 1 if there was any.
int main(int argc, char *argv[])
{
    // Must come before QApplication, which loads the platform plugin when constructed. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFonts();

    QStringList args = app.arguments().mid(1);
    // The first argument is always the folder, so naming scenes requires naming a folder too.
    const QString outDir = args.isEmpty() ? QStringLiteral("screenshots") : args.takeFirst();
    const QStringList names = args.isEmpty() ? scenes::sceneNames() : args;
    QDir().mkpath(outDir);

    const QList<int> widths = {599, 760, 1079, 1280};
    int failures = 0;
    for (const QString &name : names) {
        // One rig serves all widths of its scene and is released before the next scene is made.
        std::unique_ptr<scenes::SceneRig> rig = scenes::makeScene(name);
        if (!rig) {
            std::fprintf(stderr, "unknown scene: %s\n", qPrintable(name));
            ++failures;
            continue;
        }
        for (int width : widths) {
            const QString file = QDir(outDir).filePath(QStringLiteral("%1-%2.png").arg(name).arg(width));
            if (!scenes::scenePicture(*rig, width).save(file)) {
                std::fprintf(stderr, "could not write %s\n", qPrintable(file));
                ++failures;
            } else {
                std::printf("%s\n", qPrintable(file));
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
