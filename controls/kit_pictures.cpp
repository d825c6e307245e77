// SPDX-License-Identifier: MIT

#include "controls/kit_pictures.h"

#include <QByteArray>
#include <QHash>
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
    // Every check box and date field asks for the same few pictures: each is
    // decoded once (kept as an image, which needs no running application to
    // be destroyed at exit) and handed out as a shared copy.
    static QHash<QByteArray, QImage> decoded;
    const QByteArray key(name);
    auto it = decoded.constFind(key);
    if (it == decoded.constEnd()) {
        QImageReader reader(QStringLiteral(":/cprg_QZ_Controls/") + QLatin1String(name), "png");
        reader.setAutoDetectImageFormat(false);   // else the plugins are asked first
        it = decoded.insert(key, reader.read());
    }
    return it->isNull() ? QPixmap() : QPixmap::fromImage(*it);
}

} // namespace qz
