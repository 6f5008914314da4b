/*
 * Runs each fuzz input, given as whole bytes, through one of the program's readers and checks a
 * property of the result; any broken check goes through Require, which prints to stderr and
 * aborts. The entries that need a file write the input into one temporary folder that lasts the
 * whole run. PrefsFile changes global state (data folder, silent sounds, tick source) and puts the
 * data folder and tick source back before it returns. EntryOf maps a target name to its entry, and
 * Targets lists the same six names, so a new entry must be added to both.
 */
#include "FuzzEntries.h"

#include "app/App.h"
#include "app/AppServices.h"
#include "app/PrefsFormat.h"
#include "engine/NameRules.h"
#include "itemops/ItemRules.h"
#include "platform/application/Application.h"
#include "platform/controls/DialogResponder.h"
#include "platform/files/FileItem.h"
#include "platform/files/TextFileReader.h"
#include "platform/media/SoundClip.h"
#include "platform/text/NameBytes.h"
#include "platform/text/TextOps.h"
#include "util/Fncts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzentry {

namespace {

// Aborting rather than throwing turns a failed check into a crash that a fuzzer stores as a
// reproducer; a passing check returns at once.
void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz entry: %s\n", what);
    std::abort();
}

// One scratch folder for the whole run, removed at its end: the inputs
// become real files in it.
const QString& Scratch() {
    // Made on first use and removed when the process exits; the path is cached once validity is
    // checked.
    static QTemporaryDir dir;
    Require(dir.isValid(), "no scratch folder");
    static const QString path = dir.path();
    return path;
}

// Truncation keeps a short input from inheriting the tail of a longer earlier one, and a short
// write aborts.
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

// Load, save, load, save must reach a fixed point: the first save normalises whatever was read,
// and the second round must give the same bytes.
void PrefsFile(const QByteArray& bytes) {
    const platform::FileItem oldFolder = appservices::DataFolder();
    const QString folder = Scratch() + QStringLiteral("/data");
    Require(QDir().mkpath(folder), "no data folder");
    // Removes every file an earlier input left, so each run starts with only its own preferences
    // file.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder + QLatin1Char('/') + name); // what an earlier input set aside
    appservices::SetDataFolder(platform::FileItem::FromPath(folder));
    platform::SoundClip::SetSilent(true);
    // The beeps of an unreadable file pause between them: time runs fast here.
    std::int64_t now = 0;
    // Each call advances by 10 (10, 20, 30…); the lambda holds now by reference, so the source
    // must be cleared before now goes out of scope.
    Fncts::detail::SetTickSource([&now] { return now += 10; });
    platform::DialogResponder responder;
    const QString file = folder + QLatin1Char('/') + prefsformat::kFileName;
    WriteFile(file, bytes);
    // Both App objects get the same day, so nothing stamped with it can differ between the two
    // saves.
    const auto today = platform::DateTimeStamp::FromSqlDateTime(QStringLiteral("2026-12-12 10:00:00"));
    QByteArray saved;
    {
        // Each App lives in its own block and is destroyed before the next one loads.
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
    // Clearing here keeps the tick source from pointing at the dead local now.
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
    // The first byte is the mode, and the rest is the file; an empty input gives mode 0 and an
    // empty file.
    const quint8 mode = bytes.isEmpty() ? 0 : static_cast<quint8>(bytes.at(0));
    WriteFile(path, bytes.mid(1));
    const platform::TextEncodingTag encodings[] = {platform::TextEncodingTag::UTF8(),
                                                   platform::TextEncodingTag::Latin1(),
                                                   platform::TextEncodingTag::UTF16()};
    // For mode 0x14 (20), 20 % 3 = 2 picks UTF16; bit 0x10 is set, so after line one it switches
    // to encodings[(20 / 3) % 3] = encodings[0], UTF8.
    const auto& encoding = encodings[mode % 3];
    const auto item = platform::FileItem::FromPath(path);
    {
        auto reader = platform::TextFileReader::Open(item, encoding);
        int lines = 0;
        while (!reader.EndOfFile()) {
            const QString line = reader.ReadLine();
            Require(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')),
                    "a line holds a line end");
            // With n input bytes, at most n + 1 lines may come out, so a reader that returns lines
            // without advancing is caught.
            Require(++lines <= bytes.size() + 1, "more lines than bytes");
            // Switching the encoding part way applies to what is left.
            if ((mode & 0x10) && lines == 1) reader.SetEncoding(encodings[(mode / 3) % 3]);
        }
        // Past the end, ReadLine must give nothing.
        Require(reader.ReadLine().isEmpty(), "text after the end");
    }
    {
        auto reader = platform::TextFileReader::Open(item, encoding);
        // Bit 0x20 reads one line first, and bit 0x40 picks ReadAllBytes over ReadAll; either way
        // the reader must end up at the end.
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
    // A fixed 64-character digest stands as the item's sum; the first call only has to return.
    const QString sum(64, QLatin1Char('a'));
    itemrules::JudgeChecksumFile(text, QStringLiteral("photo.jpg"), sum);
    // The name that the file's own header gives: a file the program would
    // write for that name is judged the same.
    QString base = itemrules::FirstLine(itemrules::LfLineEnds(text));
    // The header word alone, stripped from the first line regardless of letter case, leaves the
    // name the file claims.
    const QString word = itemrules::ChecksumHeader(QString());
    if (base.startsWith(word, Qt::CaseInsensitive)) base.remove(0, word.size());
    const auto verdict = itemrules::JudgeChecksumFile(text, base, sum);
    // Only for names the program accepts: the content it would write must judge Same, and an input
    // equal to that content must too.
    if (itemrules::BaseAccepted(base)) {
        Require(itemrules::JudgeChecksumFile(itemrules::ChecksumContent(base, sum), base, sum) ==
                    itemrules::ChecksumVerdict::Same,
                "a checksum file as written is not judged the same");
        if (text == itemrules::ChecksumContent(base, sum))
            Require(verdict == itemrules::ChecksumVerdict::Same, "the written text is not the same");
    }
}

void HandOverFrame(const QByteArray& bytes) {
    using Frame = platform::ApplicationObject::HandOverFrame;
    const Frame frame = platform::ApplicationObject::ReadHandOverFrame(bytes);
    // A whole frame's paths cannot total more bytes than the frame and must survive a re-encode;
    // any other state must yield no paths.
    if (frame.state == Frame::State::Whole) {
        qsizetype total = 0;
        for (const QByteArray& p : frame.paths)
            total += p.size();
        Require(total <= bytes.size(), "paths longer than the frame");
        const Frame again = platform::ApplicationObject::ReadHandOverFrame(
            platform::ApplicationObject::HandOverFrameBytes(frame.paths));
        Require(again.state == Frame::State::Whole && again.paths == frame.paths,
                "a frame does not read back");
    } else {
        Require(frame.paths.isEmpty(), "paths from a frame not taken");
    }
    // Whatever a launch sends arrives as it was sent, in one piece or two.
    const QList<QByteArray> sent = bytes.split('\n');
    const QByteArray wire = platform::ApplicationObject::HandOverFrameBytes(sent);
    const Frame got = platform::ApplicationObject::ReadHandOverFrame(wire);
    Require(got.state == Frame::State::Whole && got.paths == sent, "sent paths read otherwise");
    // The cut is always shorter than the wire, so every strict prefix must read Incomplete; for
    // example, first byte 200 on a 30-byte wire gives a cut of 20.
    const qsizetype cut = bytes.isEmpty() ? 0 : static_cast<quint8>(bytes.at(0)) % wire.size();
    Require(platform::ApplicationObject::ReadHandOverFrame(wire.left(cut)).state == Frame::State::Incomplete,
            "part of a frame taken");
}

namespace {

// Reads the fuzz input's option part: bytes, then short texts.
class OptionReader {
public:
    // Keeps a reference, so the array must outlive the reader; past the end, Byte gives 0, so
    // short inputs fall back to defaults.
    explicit OptionReader(const QByteArray& b) : b_(b) {}
    quint8 Byte() { return pos_ < b_.size() ? static_cast<quint8>(b_.at(pos_++)) : 0; }
    QString Text() {
        // The length byte is taken mod 16 and clipped to what is left; for example, 35 asks for 3
        // bytes.
        const qsizetype n = std::min<qsizetype>(Byte() % 16, b_.size() - pos_);
        const QByteArray t = b_.mid(pos_, n);
        pos_ += n;
        return platform::NameBytes::Text(t);
    }
    QByteArray Rest() const { return b_.mid(pos_); }

private:
    const QByteArray& b_;
    qsizetype pos_ = 0;
};

bool NameTheSystemTakes(const QByteArray& n) {
    // The rules for one path component: non-empty, not "." or "..", no slash or NUL, at most 255
    // bytes.
    return !n.isEmpty() && n != "." && n != ".." && !n.contains('/') && !n.contains('\0') && n.size() <= 255;
}

} // namespace

void NameComputation(const QByteArray& bytes) {
    OptionReader in(bytes);
    const quint8 flags = in.Byte();
    const quint8 more = in.Byte();
    const quint8 row = in.Byte();
    engine::NameOptions o;
    // Bits 0–1 give the extension mode, bits 2–6 switch single options, and bit 7 marks a folder
    // or alias.
    o.extMode = static_cast<engine::ExtMode>(flags & 3);
    o.replaceOn = flags & 4;
    o.matchCase = flags & 8;
    o.prefixOn = flags & 16;
    o.suffixOn = flags & 32;
    o.webClean = flags & 64;
    const bool folderOrAlias = flags & 128;
    // Bits 0–1 and 2–3 of more give the two cases, bits 4–5 pick the second run's option, and bit
    // 6 reads an automatic extension.
    o.nameCase = static_cast<engine::Case>(more & 3);
    o.extCase = static_cast<engine::Case>((more >> 2) & 3);
    o.extToAdd = in.Text();
    if (more & 64) o.autoExt = in.Text();
    o.search = in.Text();
    o.replacement = in.Text();
    if (const auto t = NameTemplate::Parse(in.Text())) o.prefix = *t;
    if (const auto t = NameTemplate::Parse(in.Text())) o.suffix = *t;
    o.offset = static_cast<qint8>(in.Byte());
    // A braced list evaluates left to right, so the two texts are read in order.
    o.webFind = {in.Text(), in.Text()};
    o.webRepl = {in.Text()};
    o.webAllowed = in.Text();
    // A name as a folder lists it.
    QByteArray name = in.Rest().left(255);
    // After the cut and the replacements, only empty, "." and ".." can still be refused.
    name.replace('/', '_').replace('\0', '_');
    if (!NameTheSystemTakes(name)) return;

    const QString nom = platform::NameBytes::Text(name);
    // A folder or alias keeps its whole name as the base.
    const QString ext = folderOrAlias ? QString() : Fncts::ExtensionOfName(nom);
    const QString base =
        platform::TextOps::Left(nom, platform::TextOps::Len(nom) - platform::TextOps::Len(ext));
    const auto compute = [&](const engine::NameOptions& opts) {
        engine::NewName n = engine::ComputeName(base, ext, folderOrAlias, row, opts);
        Require(!n.base.isEmpty(), "an empty base name");
        // The no-value marker counts as an empty extension.
        if (n.ext == engine::kNoValue) n.ext.clear();
        return n;
    };
    const engine::NewName got = compute(o);
    const QString full = got.base + got.ext;
    const std::optional<QByteArray> fullBytes = platform::NameBytes::Bytes(full);
    // NameAccepted must agree with the byte rule: a name is accepted exactly when its bytes exist
    // and pass.
    Require(platform::FileItem::NameAccepted(full) == (fullBytes && NameTheSystemTakes(*fullBytes)),
            "a name refused or taken wrongly");

    // What no option changes keeps its bytes.
    engine::NameOptions none;
    // For example, more = 0x25 gives (0x25 >> 4) & 3 = 2, copying nameCase 1 from bits 0–1; case 0
    // leaves every option at its default.
    switch ((more >> 4) & 3) {
    case 1:
        none.extCase = o.extCase;
        break;
    case 2:
        none.nameCase = o.nameCase;
        break;
    case 3:
        // A replacement by the same text, case counting.
        none.replaceOn = true;
        // A lone ":" becomes an empty search, and a leading colon is dropped from the replacement;
        // ":ab" gives "ab".
        none.search = o.search == QLatin1String(":") ? QString() : o.search;
        none.replacement = none.search.startsWith(QLatin1Char(':')) ? none.search.mid(1) : none.search;
        break;
    default:
        break;
    }
    const engine::NewName kept = compute(none);
    const auto bytesOf = [](const QString& t) { return platform::NameBytes::Bytes(t); };
    // Checked only when the case is Leave, since cases 1 and 2 may copy a case that changes the
    // text.
    if (none.extCase == engine::Case::Leave)
        Require(bytesOf(kept.ext) == bytesOf(ext), "the extension changed");
    if (none.nameCase == engine::Case::Leave)
        Require(bytesOf(kept.base) == bytesOf(base), "the base changed");
    // The split must rebuild the input bytes exactly.
    Require(bytesOf(base) && bytesOf(ext) && *bytesOf(base) + *bytesOf(ext) == name,
            "a name split otherwise");
}

// An unknown name gives nullptr; both callers reject that.
Entry EntryOf(const QString& target) {
    if (target == QLatin1String("prefs")) return PrefsFile;
    if (target == QLatin1String("update")) return UpdateText;
    if (target == QLatin1String("textreader")) return TextReader;
    if (target == QLatin1String("checksum")) return ChecksumFile;
    if (target == QLatin1String("handover")) return HandOverFrame;
    if (target == QLatin1String("names")) return NameComputation;
    return nullptr;
}

// Must list exactly the names EntryOf accepts.
QStringList Targets() {
    return {QStringLiteral("prefs"),    QStringLiteral("update"),   QStringLiteral("textreader"),
            QStringLiteral("checksum"), QStringLiteral("handover"), QStringLiteral("names")};
}

} // namespace fuzzentry
