/*
 * Each accessor below keeps a function-local static slot, built on its first call, that loads one
 * named file and then hands back the same pointer. A sound slot records that it tried, so a clip
 * that failed to load stays nullptr. A picture slot keeps no such mark, so a null image is loaded
 * again at the next call.
 */
#include "app/Resources.h"

namespace {

// The caches live as long as the process and are never released: a sound or
// a picture must not outlive the application object it was made under.
struct SoundSlot {
    bool loaded = false;
    platform::SoundClip* clip = nullptr;

    platform::SoundClip* get(const QString& file) {
        if (!loaded) {
            loaded = true;
            // release() takes the clip out of the owning pointer Load returns, so nothing ever
            // deletes it; a failed load leaves nullptr here.
            clip = platform::SoundClip::Load(file).release();
        }
        return clip;
    }
};

struct PictureSlot {
    platform::BitmapImage* picture = nullptr;

    const platform::BitmapImage* get(const QString& file) {
        if (!picture) {
            platform::BitmapImage p = platform::BitmapImage::Resource(file);
            // Only a non-null image is copied to the heap; otherwise picture stays nullptr and the
            // next get retries.
            if (!p.IsNull()) picture = new platform::BitmapImage(p);
        }
        return picture;
    }
};

} // namespace

platform::SoundClip* Bop() {
    static SoundSlot slot;
    return slot.get(QStringLiteral("Bop.wav"));
}

platform::SoundClip* Whit() {
    static SoundSlot slot;
    return slot.get(QStringLiteral("Whit.wav"));
}

platform::SoundClip* Zoum() {
    static SoundSlot slot;
    return slot.get(QStringLiteral("Zoum.wav"));
}

platform::SoundClip* Bip() {
    static SoundSlot slot;
    return slot.get(QStringLiteral("Bip.wav"));
}

const platform::BitmapImage* IconApp_128() {
    static PictureSlot slot;
    return slot.get(QStringLiteral("IconApp_128.png"));
}

const platform::BitmapImage* Lumafor_Logo_Lm() {
    static PictureSlot slot;
    return slot.get(QStringLiteral("Lumafor_Logo_Lm.png"));
}

const platform::BitmapImage* Lumafor_Logo_Dm() {
    static PictureSlot slot;
    return slot.get(QStringLiteral("Lumafor_Logo_Dm.png"));
}
