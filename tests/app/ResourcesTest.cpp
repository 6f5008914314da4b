// The program's sounds and pictures, loaded once from beside the executable.
#include "app/Resources.h"

#include <gtest/gtest.h>

namespace {

// Each sound accessor must return the same clip on a second call, loaded from the named file with
// a length above zero.
TEST(Resources, EachSoundIsLoadedOnceAndKept) {
    // Sounds are silenced before the first accessor runs.
    platform::SoundClip::SetSilent(true);
    struct {
        platform::SoundClip* (*accessor)();
        const char* file;
    } sounds[] = {{Bop, "Bop.wav"}, {Whit, "Whit.wav"}, {Zoum, "Zoum.wav"}, {Bip, "Bip.wav"}};
    for (const auto& s : sounds) {
        platform::SoundClip* first = s.accessor();
        ASSERT_NE(first, nullptr) << s.file;
        EXPECT_EQ(s.accessor(), first) << s.file;
        EXPECT_TRUE(first->FileName().endsWith(QLatin1String(s.file))) << first->FileName().toStdString();
        EXPECT_GT(first->LengthMs(), 0) << s.file;
    }
}

// Each picture comes back as the same object on a second call. Its scale-2 and scale-3 images are
// exactly two and three times as wide as scale 1.
TEST(Resources, PicturesHaveTheirThreeResolutions) {
    for (auto accessor : {IconApp_128, Lumafor_Logo_Lm, Lumafor_Logo_Dm}) {
        const platform::BitmapImage* p = accessor();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(accessor(), p);
        EXPECT_FALSE(p->AtScale(1).isNull());
        EXPECT_EQ(p->AtScale(2).width(), 2 * p->AtScale(1).width());
        EXPECT_EQ(p->AtScale(3).width(), 3 * p->AtScale(1).width());
    }
    EXPECT_EQ(IconApp_128()->Width(), 128);
}

} // namespace
