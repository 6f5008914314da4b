#include "platform/media/SoundClip.h"
#include "platform/media/ResourceFolder.h"
#include "platform/runtime/YieldPoint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <QtEndian>
#include <algorithm>

namespace platform {

namespace {
QElapsedTimer& Clock() {
    static QElapsedTimer c = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return c;
}
QStringList g_log;
bool g_silent = false;
int g_beeps = 0;

// The length of a PCM WAV file in milliseconds, or -1 when it is not one.
int WavLengthMs(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return -1;
    quint32 byteRate = 0;
    while (!f.atEnd()) {
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8) return -1;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = f.read(size);
            if (fmt.size() < 16 || qFromLittleEndian<quint16>(fmt.constData()) != 1) return -1;
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            if (size % 2) f.read(1);
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0) return -1;
            const qint64 available = f.size() - f.pos();
            const qint64 bytes = std::min<qint64>(size, available);
            return int(bytes * 1000 / byteRate);
        } else if (!f.seek(f.pos() + size + (size % 2))) {
            return -1;
        }
    }
    return -1;
}
} // namespace

// Every live player, so that those still held by static clips (the beep's)
// are deleted while the application, and its audio back end, still stands.
// The sets themselves are never destroyed: a process ended by exit() (Qt
// does so when the display goes) runs the static destructors in an order of
// their own, and a clip would then reach a set already gone.
//
// A player deleted while its sound still loads keeps the sound cache's hold
// on that sound and leaves the cache's loader thread at work; the cache's
// own end, after main, then waits for that thread while holding the lock the
// thread needs: the process hangs at exit. So a player goes only once its
// sound is loaded (or failed to load).
struct EffectRegistry {
    static QSet<SoundClip*>& Clips() {
        static auto* clips = new QSet<SoundClip*>;
        return *clips;
    }
    // Players whose clip went while their sound was loading.
    static QSet<QSoundEffect*>& Dropped() {
        static auto* dropped = new QSet<QSoundEffect*>;
        return *dropped;
    }
    static bool Loading(const QSoundEffect* e) { return e->status() == QSoundEffect::Loading; }
    static void Drop(QSoundEffect* e) {
        if (!Loading(e)) {
            delete e;
            return;
        }
        Dropped().insert(e);
        QObject::connect(e, &QSoundEffect::statusChanged, e, [e] {
            if (Loading(e) || !Dropped().remove(e)) return;
            e->deleteLater();
        });
    }
    // At the application's end: lets the loads in progress finish (their end
    // is reported through events), then deletes every player.
    static void DeleteAll() {
        QList<QSoundEffect*> all(Dropped().cbegin(), Dropped().cend());
        Dropped().clear();
        for (SoundClip* c : std::as_const(Clips())) {
            all << c->effect_;
            c->effect_ = nullptr;
        }
        Clips().clear();
        QElapsedTimer waited;
        waited.start();
        const auto anyLoading = [&] { return std::any_of(all.cbegin(), all.cend(), Loading); };
        while (anyLoading() && waited.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
            if (anyLoading()) QThread::msleep(2);
        }
        qDeleteAll(all);
    }
};

SoundClip::SoundClip(const QString& name, const QString& path, int lengthMs)
    : name_(name), path_(path), lengthMs_(lengthMs) {}

SoundClip::~SoundClip() {
    if (effect_) {
        EffectRegistry::Clips().remove(this);
        EffectRegistry::Drop(effect_);
    }
}

std::unique_ptr<SoundClip> SoundClip::Load(const QString& fileName) {
    const QString path = fileName.startsWith(u'/') ? fileName : ResourceFile(fileName);
    const int length = WavLengthMs(path);
    if (length < 0) return nullptr;
    return std::unique_ptr<SoundClip>(new SoundClip(fileName, path, length));
}

std::unique_ptr<SoundClip> SoundClip::Copy() const {
    auto c = std::unique_ptr<SoundClip>(new SoundClip(name_, path_, lengthMs_));
    c->logged_ = logged_;
    return c;
}

void SoundClip::Play() {
    startedMs_ = Clock().elapsed();
    if (logged_) g_log << name_;
    if (g_silent) return;
    if (!effect_) {
        if (!QCoreApplication::instance()) return;
        static const bool registered = [] {
            qAddPostRoutine(EffectRegistry::DeleteAll);
            return true;
        }();
        Q_UNUSED(registered);
        effect_ = new QSoundEffect;
        EffectRegistry::Clips().insert(this);
        effect_->setSource(QUrl::fromLocalFile(path_));
    }
    effect_->stop();
    effect_->play();
}

bool SoundClip::IsPlaying() const {
    return startedMs_ >= 0 && Clock().elapsed() < startedMs_ + lengthMs_;
}

void SoundClip::WaitForEnd() const {
    QElapsedTimer waited;
    waited.start();
    while (IsPlaying() && waited.elapsed() < lengthMs_ + 1000)
        YieldPoint();
}

QStringList SoundClip::PlayLog() {
    return g_log;
}
void SoundClip::ClearPlayLog() {
    g_log.clear();
}
void SoundClip::SetSilent(bool on) {
    g_silent = on;
}

void SystemBeep::Beep() {
    ++g_beeps;
    if (g_silent) return;
    QApplication::beep();
    // Never destroyed, as the sets above; its player goes with the application.
    static SoundClip* const sound = [] {
        auto s = SoundClip::Load(QStringLiteral("Beep.wav"));
        if (s) s->logged_ = false;
        return s.release();
    }();
    if (sound) sound->Play();
}

int SystemBeep::Count() {
    return g_beeps;
}
void SystemBeep::ResetCount() {
    g_beeps = 0;
}

} // namespace platform
