#include "ui/widgets/fonts.h"

#include <QFontDatabase>
#include <QResource>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// These must match the family names inside the font files, or Qt picks another face.
const QString kSans = QStringLiteral("Roboto");
const QString kIcons = QStringLiteral("Material Icons");

QFont makeFont(const QString &family, qreal pixelSize, QFont::Weight weight)
{
    QFont font(family);
    // Guard against NaN or absurd sizes from a caller's arithmetic.
    const qreal safe = std::isfinite(pixelSize) ? std::clamp(pixelSize, 1.0, 1000.0) : 12.0;
    // setPixelSize takes a whole number above zero: 12.5 becomes 13, 0.2 is raised to 1, and NaN
    // or infinity gives 12.
    font.setPixelSize(qRound(safe));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

bool registerFonts()
{
#ifdef PELINOR_SYSTEM_FONTS
    // Built to use the system's copies: the font database already knows them when they
    // are installed.
    static const bool ok = QFontDatabase::hasFamily(kSans) && QFontDatabase::hasFamily(kIcons);
#else
    static const bool ok = [] {
        bool all = true;
        const QStringList files = {
            QStringLiteral(":/fonts/Roboto-Regular.ttf"),
            QStringLiteral(":/fonts/Roboto-Medium.ttf"),
            QStringLiteral(":/fonts/Roboto-Bold.ttf"),
            QStringLiteral(":/fonts/Roboto-Black.ttf"),
            QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"),
        };
        for (const QString &file : files) {
            // The files are compiled in uncompressed and the module is never unloaded:
            // the font database reads them where they are, where reading the file
            // would keep a copy of each on the heap (1.5 MB in all).
            const QResource resource(file);
            const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size())
                : resource.uncompressedData();
            all = QFontDatabase::addApplicationFontFromData(data) >= 0 && all;
        }
        return all;
    }();
#endif
    return ok;
}

QFont uiFont(qreal pixelSize, QFont::Weight weight)
{
    return makeFont(kSans, pixelSize, weight);
}

QFont figureFont(qreal pixelSize, QFont::Weight weight)
{
    return makeFont(kSans, pixelSize, weight);
}

QFont headingFont(qreal pixelSize)
{
    QFont font = makeFont(kSans, pixelSize, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    font.setCapitalization(QFont::AllUppercase);
    return font;
}

QFont iconFont(qreal pixelSize)
{
    QFont font = makeFont(kIcons, pixelSize, QFont::Normal);
    // Without merging, a glyph the icon face lacks is not borrowed from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}
