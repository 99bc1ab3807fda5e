/*
 * Decides whether a rendered picture matches its stored reference and, on a mismatch, leaves
 * pictures on disk to look at. checkPicture either overwrites the reference or loads it and passes
 * both images to comparePictures, which counts the differing pixels and paints a difference image.
 * The result is a string that is empty on success, so each failure path has to return some text.
 */
#include "picture_compare.h"

#include <QDir>
#include <QtGlobal>

#include <cstdlib>

PictureComparison comparePictures(const QImage &actual, const QImage &reference, int channelTolerance)
{
    PictureComparison result;
    // Two null images have equal sizes, so without the null check an empty rendering would match a
    // missing reference.
    result.sameSize = actual.size() == reference.size() && !actual.isNull();
    if (!result.sameSize)
        return result;
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage r = reference.convertToFormat(QImage::Format_ARGB32);
    result.pixels = qsizetype(a.width()) * a.height();
    result.difference = QImage(r.size(), QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pr = reinterpret_cast<const QRgb *>(r.constScanLine(y));
        auto *pd = reinterpret_cast<QRgb *>(result.difference.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // The largest gap in a single channel decides, not the sum: at tolerance 48 a pixel
            // off by 40 in red, green and blue passes, while one off by 49 in blue alone counts.
            const int d = qMax(qMax(std::abs(qRed(pa[x]) - qRed(pr[x])), std::abs(qGreen(pa[x]) - qGreen(pr[x]))),
                               qMax(std::abs(qBlue(pa[x]) - qBlue(pr[x])), std::abs(qAlpha(pa[x]) - qAlpha(pr[x]))));
            if (d > channelTolerance) {
                ++result.differing;
                pd[x] = qRgb(255, 0, 0);
            } else {
                pd[x] = qRgb(qRed(pr[x]) / 3, qGreen(pr[x]) / 3, qBlue(pr[x]) / 3);
            }
        }
    }
    return result;
}

QString checkPicture(const QImage &actual, const QString &referenceDir, const QString &outputDir,
                     const QString &name)
{
    const QString referenceFile = QDir(referenceDir).filePath(name);
    if (qEnvironmentVariableIsSet("PELINOR_UPDATE_PICTURES")) {
        QDir().mkpath(referenceDir);
        return actual.save(referenceFile) ? QString() : QStringLiteral("could not write %1").arg(referenceFile);
    }
    const QImage reference(referenceFile);
    const PictureComparison comparison = comparePictures(actual, reference);
    // With the default share, a 1280x720 picture has 921600 pixels and may differ in 1843 of them.
    if (comparison.matches())
        return QString();

    QDir().mkpath(outputDir);
    const QString actualFile = QDir(outputDir).filePath(name);
    QString differenceFile = QDir(outputDir).filePath(QString(name).replace(QLatin1String(".png"), QLatin1String("-difference.png")));
    actual.save(actualFile);
    if (!comparison.difference.isNull())
        comparison.difference.save(differenceFile);
    else
        differenceFile.clear();
    // A missing reference also fails the size check, so it is tested first; otherwise the message
    // would report a 0x0 reference.
    if (reference.isNull())
        return QStringLiteral("no reference picture %1; this run's picture: %2").arg(referenceFile, actualFile);
    if (!comparison.sameSize)
        return QStringLiteral("%1: %2x%3, the reference is %4x%5; this run's picture: %6")
            .arg(name)
            .arg(actual.width())
            .arg(actual.height())
            .arg(reference.width())
            .arg(reference.height())
            .arg(actualFile);
    return QStringLiteral("%1: %2 of %3 pixels differ; this run's picture: %4, the difference: %5")
        .arg(name)
        .arg(comparison.differing)
        .arg(comparison.pixels)
        .arg(actualFile, differenceFile);
}
