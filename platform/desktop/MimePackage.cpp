/*
 * Pulls tokens until the first mime-type start tag and returns its type attribute; XML malformed
 * before that ends the loop.
 */
#include "MimePackage.h"

#include <QXmlStreamReader>

QString MimePackage::DefinedType(const QByteArray& package)
{
    QXmlStreamReader reader(package);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("mime-type"))
            return reader.attributes().value(QLatin1String("type")).toString();
    return {};
}
