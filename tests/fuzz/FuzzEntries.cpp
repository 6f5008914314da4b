#include "FuzzEntries.h"

#include "app/App.h"
#include "app/AppServices.h"
#include "app/PrefsFormat.h"
#include "itemops/ItemRules.h"
#include "platform/DialogResponder.h"
#include "platform/SoundClip.h"
#include "platform/TextFileReader.h"
#include "util/Fncts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzentry {

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz entry: %s\n", what);
    std::abort();
}

// One scratch folder for the whole run, removed at its end: the inputs
// become real files in it.
const QString& Scratch() {
    static QTemporaryDir dir;
    Require(dir.isValid(), "no scratch folder");
    static const QString path = dir.path();
    return path;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    Require(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file not writable");
    Require(f.write(bytes) == bytes.size(), "scratch file not written");
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    Require(f.open(QIODevice::ReadOnly), "file not readable");
    return f.readAll();
}

} // namespace

void PrefsFile(const QByteArray& bytes) {
    const platform::FileItem oldFolder = appservices::DataFolder();
    const QString folder = Scratch() + QStringLiteral("/data");
    Require(QDir().mkpath(folder), "no data folder");
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder + QLatin1Char('/') + name); // what an earlier input set aside
    appservices::SetDataFolder(platform::FileItem::FromPath(folder));
    platform::SoundClip::SetSilent(true);
    // The beeps of an unreadable file pause between them: time runs fast here.
    std::int64_t now = 0;
    Fncts::detail::SetTickSource([&now] { return now += 10; });
    platform::DialogResponder responder;
    const QString file = folder + QLatin1Char('/') + prefsformat::kFileName;
    WriteFile(file, bytes);
    const auto today = platform::DateTimeStamp::FromSqlDateTime(QStringLiteral("2026-12-12 10:00:00"));
    QByteArray saved;
    {
        App app;
        app.DateDuJour = today;
        app.PrefsCharger();
        app.PrefsSauver(false);
        saved = ReadFile(file);
    }
    {
        App again;
        again.DateDuJour = today;
        again.PrefsCharger();
        again.PrefsSauver(false);
        Require(ReadFile(file) == saved, "preferences changed by a save and a load");
    }
    Fncts::detail::SetTickSource({});
    appservices::SetDataFolder(oldFolder);
}

void UpdateText(const QByteArray& bytes) {
    const Fncts::UpdateReply r = Fncts::AnalyseVerMaJ(QString::fromUtf8(bytes), QStringLiteral("1.7.3"));
    if (r.kind == Fncts::UpdateReply::NewVersion || r.kind == Fncts::UpdateReply::UpToDate)
        Require(r.download.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive),
                "a valid reply with a download address that is not https");
}

void TextReader(const QByteArray& bytes) {
    const QString path = Scratch() + QStringLiteral("/text");
    const quint8 mode = bytes.isEmpty() ? 0 : static_cast<quint8>(bytes.at(0));
    WriteFile(path, bytes.mid(1));
    const platform::TextEncodingTag encodings[] = {platform::TextEncodingTag::UTF8(),
                                                   platform::TextEncodingTag::Latin1(),
                                                   platform::TextEncodingTag::UTF16()};
    const auto& encoding = encodings[mode % 3];
    const auto item = platform::FileItem::FromPath(path);
    {
        auto reader = platform::TextFileReader::Open(item, encoding);
        int lines = 0;
        while (!reader.EndOfFile()) {
            const QString line = reader.ReadLine();
            Require(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')),
                    "a line holds a line end");
            Require(++lines <= bytes.size() + 1, "more lines than bytes");
            // Switching the encoding part way applies to what is left.
            if ((mode & 0x10) && lines == 1) reader.SetEncoding(encodings[(mode / 3) % 3]);
        }
        Require(reader.ReadLine().isEmpty(), "text after the end");
    }
    {
        auto reader = platform::TextFileReader::Open(item, encoding);
        if (mode & 0x20) reader.ReadLine();
        if (mode & 0x40)
            reader.ReadAllBytes();
        else
            reader.ReadAll();
        Require(reader.EndOfFile(), "not at the end after reading the rest");
    }
}

void ChecksumFile(const QByteArray& bytes) {
    const QString path = Scratch() + QStringLiteral("/checksum.txt");
    WriteFile(path, bytes);
    auto reader = platform::TextFileReader::Open(platform::FileItem::FromPath(path));
    const QString text = reader.ReadAll();
    reader.Close();
    const QString sum(64, QLatin1Char('a'));
    itemrules::JudgeChecksumFile(text, QStringLiteral("photo.jpg"), sum);
    // The name that the file's own header gives: a file the program would
    // write for that name is judged the same.
    QString base = itemrules::FirstLine(itemrules::LfLineEnds(text));
    const QString word = itemrules::ChecksumHeader(QString());
    if (base.startsWith(word, Qt::CaseInsensitive)) base.remove(0, word.size());
    const auto verdict = itemrules::JudgeChecksumFile(text, base, sum);
    if (itemrules::BaseAccepted(base)) {
        Require(itemrules::JudgeChecksumFile(itemrules::ChecksumContent(base, sum), base, sum) ==
                    itemrules::ChecksumVerdict::Same,
                "a checksum file as written is not judged the same");
        if (text == itemrules::ChecksumContent(base, sum))
            Require(verdict == itemrules::ChecksumVerdict::Same, "the written text is not the same");
    }
}

Entry EntryOf(const QString& target) {
    if (target == QLatin1String("prefs")) return PrefsFile;
    if (target == QLatin1String("update")) return UpdateText;
    if (target == QLatin1String("textreader")) return TextReader;
    if (target == QLatin1String("checksum")) return ChecksumFile;
    return nullptr;
}

QStringList Targets() {
    return {QStringLiteral("prefs"), QStringLiteral("update"), QStringLiteral("textreader"),
            QStringLiteral("checksum")};
}

} // namespace fuzzentry
