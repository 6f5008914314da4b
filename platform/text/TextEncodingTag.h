#pragma once
#include <QByteArray>
#include <QString>
#include <QStringConverter>

namespace platform {

// A text encoding: UTF-8 unless told otherwise.
class TextEncodingTag {
public:
    TextEncodingTag() = default;
    static TextEncodingTag UTF8() { return TextEncodingTag(QStringConverter::Utf8); }
    static TextEncodingTag Latin1() { return TextEncodingTag(QStringConverter::Latin1); }
    static TextEncodingTag UTF16() { return TextEncodingTag(QStringConverter::Utf16); }
    // By its usual name ("UTF-8", "ISO-8859-1", …); UTF-8 when unknown.
    static TextEncodingTag FromName(const QString& name);

    QString Name() const;
    QStringConverter::Encoding Encoding() const { return encoding_; }
    bool IsUTF8() const { return encoding_ == QStringConverter::Utf8; }
    bool operator==(const TextEncodingTag& o) const { return encoding_ == o.encoding_; }
    bool operator!=(const TextEncodingTag& o) const { return encoding_ != o.encoding_; }

    QByteArray Encode(const QString& text) const;
    // Bytes that are not valid in the encoding become U+FFFD.
    QString Decode(const QByteArray& bytes) const;
    // Text read as bytes in one encoding, given in this one.
    QByteArray ConvertFrom(const QByteArray& bytes, const TextEncodingTag& from) const;

private:
    explicit TextEncodingTag(QStringConverter::Encoding e) : encoding_(e) {}
    QStringConverter::Encoding encoding_ = QStringConverter::Utf8;
};

} // namespace platform
