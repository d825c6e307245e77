// SPDX-License-Identifier: MIT

#include "controls/kit_pictures.h"

#include <QImage>
#include <QImageReader>
#include <QString>

static void initKitResources()
{
    // The kit is a static library: make sure its resources are linked in.
    Q_INIT_RESOURCE(cprg_QZ_Controls);
}

namespace qz {

QPixmap kitPicture(const char *name)
{
    static const bool initialised = (initKitResources(), true);
    Q_UNUSED(initialised);
    QImageReader reader(QStringLiteral(":/cprg_QZ_Controls/") + QLatin1String(name), "png");
    reader.setAutoDetectImageFormat(false);   // else the plugins are asked first
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

} // namespace qz
