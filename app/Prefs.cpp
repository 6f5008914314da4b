// Loading and saving the preferences file.
#include "app/App.h"
#include "app/AppServices.h"
#include "app/PrefsFormat.h"
#include "app/PrefsTable.h"
#include "platform/files/TextFileReader.h"
#include "platform/files/TextFileWriter.h"

using namespace prefsformat;
namespace keys = prefsformat::keys;

namespace {

const WindowRect kMainDefault{20, 60, 860, 640};

const QString kReadFailed =
    QStringLiteral("Error ! Please contact the authors.\nPrefsCharger, problem while reading file!");

// Far more than the program ever writes, however long its lists: a longer
// file is no preferences file, and reading it whole could take all memory.
constexpr qint64 kMostBytes = 16 << 20;

// A byte that is not UTF-8 spoils its own line only: it is kept as a raw
// byte, and only a path's line is read with it.
QString ReadFileText(const platform::FileItem& file) {
    auto reader = platform::TextFileReader::Open(file, platform::TextEncodingTag::UTF8());
    const QByteArray bytes = reader.ReadAllBytes(kMostBytes + 1);
    reader.Close();
    if (bytes.size() > kMostBytes)
        throw platform::FileError(EFBIG, QStringLiteral("preferences file too long"));
    return decodeKeepingBytes(bytes);
}

// A name beside the file that nothing holds yet.
platform::FileItem AsideName(const platform::FileItem& folder) {
    const QString base = kFileName + kUnreadableSuffix;
    for (int i = 1; i < 10000; ++i) {
        const QString name = i == 1 ? base : base + QLatin1Char('.') + QString::number(i);
        platform::FileItem c = folder.Child(name);
        if (!c.Exists(false)) return c;
    }
    throw platform::FileError(EEXIST, QStringLiteral("no free name beside the preferences file"));
}

} // namespace

bool App::PrefsCharger() {
    SettingsWindows& win = Windows();

    bool firstRun = false;
    QStringList lines;
    try {
        const platform::FileItem folder = appservices::DataFolder();
        if (folder.IsNull()) throw platform::FileError(ENOENT, QStringLiteral("no data folder"));
        const platform::FileItem file = folder.Child(kFileName, true);
        if (file.Exists(true) || file.Exists(false)) {
            lines = splitLines(ReadFileText(file));
        } else {
            firstRun = true;
        }
    } catch (const platform::FileError&) {
        // Read as a first run; the file is kept aside at the next save.
        prefsUnreadable_ = true;
        firstRun = true;
        lines.clear();
        appservices::Beeps(3);
        appservices::ConsistencyMessage(kReadFailed);
    }

    appservices::SetHelpTags(true);
    for (const QString& line : lines) {
        if (holdsRawBytes(line)) continue;
        if (line.left(kHelpTagPrefix.size()).compare(kHelpTagPrefix, Qt::CaseInsensitive) == 0) {
            appservices::SetHelpTags(readBool(line.mid(kHelpTagPrefix.size())));
            break;
        }
    }
    appservices::CheckWindowsOpen(win.MainWindow());

    // Every default is in place before the first line, so that a failed or
    // partial read never leaves a setting empty.
    WindowSettings w = win.Read();
    prefstable::Load load{*this, win, w};
    prefstable::Preset(load);

    bool failed = false; // a value or a later step failed
    for (const QString& line : lines) {
        const auto kv = splitLine(line);
        const int key = kv ? keyOf(kv->key) : -1;
        // Only a path's line is read with a byte that is not UTF-8.
        if (key >= 0 && (!holdsRawBytes(line) || isPathKey(key))) {
            const prefstable::Row& row = prefstable::row(static_cast<Key>(key));
            try {
                if (const auto text = prefstable::Accepted(row, load, kv->value))
                    prefstable::Put(row, load, *text);
            } catch (const platform::FileError&) {
                // The lines after it are not read; what was read so far is
                // applied below and the file is kept aside at the next save.
                failed = true;
                break;
            }
        }
        appservices::Yield();
    }

    try {
        // A one-row table whose type or creator is empty writes that column as
        // an empty value, which reads as no row at all: it is that one row.
        if (TabExt.size() == 1) {
            if (load.typeEmpty && TabType.isEmpty()) TabType = QStringList{QString()};
            if (load.creatorEmpty && TabCreat.isEmpty()) TabCreat = QStringList{QString()};
        }
        w.set(keys::MainWindowBounds,
              boundsText(OpeningRect(load.mainRect, w.mainMinWidth, w.mainMinHeight, win.ScreenWidth(),
                                     win.ScreenHeight(), kMainDefault)));
        CarAutorisesWeb = appservices::Normalised(CarAutorisesWeb);
        CarFindWeb = readList(appservices::Normalised(load.findText), QLatin1Char(':'));
        CarReplWeb = readList(appservices::Normalised(load.replText), QLatin1Char(':'));
        // Likewise a single empty replacement is written as an empty value.
        if (CarFindWeb.size() == 1 && load.replText.isEmpty()) CarReplWeb = QStringList{QString()};
        if (CarReplWeb.size() != CarFindWeb.size()) {
            appservices::Beep();
            ModifNbEltsTab(CarReplWeb, static_cast<qint32>(CarFindWeb.size()) - 1,
                           static_cast<qint32>(CarReplWeb.size()) - 1);
        }
        w.set(keys::PrefixTemplate, win.Template(true));
        w.set(keys::SuffixTemplate, win.Template(false));
        win.Apply(w, !load.folderViewPlaced);
    } catch (const platform::FileError&) {
        failed = true;
    }
    if (failed) {
        prefsUnreadable_ = true;
        appservices::Beeps(3);
        appservices::ConsistencyMessage(kReadFailed);
        return true;
    }
    return firstRun;
}

QString App::PrefsText(bool cleaningWindowOpen) {
    const WindowSettings w = Windows().Read();
    const prefstable::Save save{*this, w, cleaningWindowOpen};

    // A line end inside a value would end its line and could start another
    // key's (a file name may hold one). A path that holds one is not kept;
    // elsewhere it becomes "?", as the cleaning list's "Icon" name does.
    QString text;
    for (const prefstable::Row& row : prefstable::rows()) {
        const bool path = row.codec == prefstable::Codec::Path;
        // Only a path keeps bytes that are not UTF-8.
        QString value = prefstable::Written(row, save);
        if (!path) value = withoutRawBytes(value);
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
            if (path) {
                value.clear();
            } else {
                value.replace(QLatin1Char('\r'), QLatin1Char('?'));
                value.replace(QLatin1Char('\n'), QLatin1Char('?'));
            }
        }
        text += row.name + kSeparator + value + QLatin1Char('\n');
    }
    return text;
}

void App::PrefsSauver(bool cleaningWindowOpen) {
    const platform::FileItem folder = appservices::DataFolder();
    if (!appservices::Exists(folder, true)) return;
    try {
        const QString text = PrefsText(cleaningWindowOpen);
        const platform::FileItem file = folder.Child(kFileName, true);
        platform::FileItem own = folder.Child(kFileName, false);
        if (prefsUnreadable_ && own.Exists(false)) {
            // The old file could not be read: keep it, never write over it.
            own.MoveTo(folder, AsideName(folder).Name());
        }
        prefsUnreadable_ = false;
        auto writer = platform::TextFileWriter::Create(file, platform::TextEncodingTag::UTF8());
        writer.WriteBytes(encodeKeepingBytes(text));
        writer.Close();
    } catch (const platform::FileError& e) {
        // The user is told which file stays as it was, and why.
        const QString text =
            QStringLiteral(
                "Error ! Please contact the authors.\nPrefsSauver, problem while writing file!\n") +
            e.Message();
        if (endRequested_) {
            // The session is ending: no one would answer a box, which the end
            // would take down at once. The end says it and fails.
            settingsUnsaved_ = true;
            appservices::SayOnStderr(text);
            return;
        }
        appservices::Beeps(3);
        appservices::ConsistencyMessage(text);
    }
}
