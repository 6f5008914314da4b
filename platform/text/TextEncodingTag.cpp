/*
 * Wraps one of the toolkit's string encodings: FromName falls back to UTF-8 for an unknown name,
 * Encode and Decode each build a new stateless converter per call, and ConvertFrom decodes with
 * the source tag before encoding with this one.
 */
#include "platform/text/TextEncodingTag.h"

namespace platform {

TextEncodingTag TextEncodingTag::FromName(const QString& name) {
    const auto e = QStringConverter::encodingForName(name.toLatin1().constData());
    return TextEncodingTag(e ? *e : QStringConverter::Utf8);
}

QString TextEncodingTag::Name() const {
    return QString::fromLatin1(QStringConverter::nameForEncoding(encoding_));
}

QByteArray TextEncodingTag::Encode(const QString& text) const {
    QStringEncoder enc(encoding_, QStringConverter::Flag::Stateless);
    return enc.encode(text);
}

QString TextEncodingTag::Decode(const QByteArray& bytes) const {
    QStringDecoder dec(encoding_, QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}

QByteArray TextEncodingTag::ConvertFrom(const QByteArray& bytes, const TextEncodingTag& from) const {
    return Encode(from.Decode(bytes));
}

} // namespace platform
