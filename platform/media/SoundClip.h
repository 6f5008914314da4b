#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QSoundEffect;

namespace platform {

// One of the program's sounds: a WAV file beside the executable. Whether it
// is playing is computed from its start and its length, never from event
// delivery; a sound whose file is missing or unreadable never plays.
// Plays are counted for tests.
class SoundClip {
public:
    // The sound of that file beside the executable (or of that absolute
    // path), or none when the file is missing or not a PCM WAV file.
    static std::unique_ptr<SoundClip> Load(const QString& fileName);
    ~SoundClip();
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;

    QString FileName() const { return name_; }
    int LengthMs() const { return lengthMs_; }

    // Starts from the beginning (a play of this same clip cuts itself).
    void Play();
    bool IsPlaying() const;
    // A second player of the same sound, so that a playing one goes on.
    std::unique_ptr<SoundClip> Copy() const;
    // Waits, passing the yield point, until the end; never longer than the
    // clip's length plus one second.
    void WaitForEnd() const;

    // Tests: every play of a program sound, by file name, in order. The
    // system beep's own sound is not listed.
    static QStringList PlayLog();
    static void ClearPlayLog();
    // Tests and quiet runs: everything but the sound output itself.
    static void SetSilent(bool on);

private:
    friend class SystemBeep;
    SoundClip(const QString& name, const QString& path, int lengthMs);

    QString name_, path_;
    int lengthMs_;
    long long startedMs_ = -1;
    bool logged_ = true;
    // Owned, but deleted with the application at the latest: a player that
    // outlives the audio back end crashes the process at exit.
    QSoundEffect* effect_ = nullptr;
    friend struct EffectRegistry;
};

// The system's beep: the desktop's own plus a short sound of ours
// ("Beep.wav"), since many desktops are silent. Counted for tests.
class SystemBeep {
public:
    static void Beep();
    static int Count();
    static void ResetCount();
};

} // namespace platform
