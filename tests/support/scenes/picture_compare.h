#pragma once
// Compares a rendered picture of a screen with its reviewed reference picture, allowing
// for the small differences of anti-aliasing and of the pulsing dots' halos. Used by the
// picture tests.

#include <QImage>
#include <QString>

struct PictureComparison
{
    bool sameSize = false;
    // Pixels where some channel differs by more than the tolerance.
    qsizetype differing = 0;
    qsizetype pixels = 0;
    // The reference dimmed, with every differing pixel in red (empty when the sizes
    // differ).
    QImage difference;

    // Whether the two count as the same picture: same size, and at most `share` of the
    // pixels (default 0.2 %) differ.
    bool matches(double share = 0.002) const { return sameSize && differing <= qsizetype(pixels * share); }
};

PictureComparison comparePictures(const QImage &actual, const QImage &reference, int channelTolerance = 48);

// Checks `actual` against the reference picture `name` in `referenceDir`. With the
// environment variable PELINOR_UPDATE_PICTURES set, writes `actual` as the new reference
// and reports a match. On a mismatch (or a missing reference), writes `name` and
// `name`-difference.png into `outputDir` and returns a message that names them; an empty
// message means the picture matches.
QString checkPicture(const QImage &actual, const QString &referenceDir, const QString &outputDir,
                     const QString &name);
